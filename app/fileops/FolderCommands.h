#pragma once

// The three buttons under the folder list: create a subfolder, put the
// current folder into the Trash, rename the current folder.

namespace pictorn {

class MAINFORM;

void CreateFolderCommand(MAINFORM& form);
void DeleteFolderCommand(MAINFORM& form);
void RenameFolderCommand(MAINFORM& form);

} // namespace pictorn
