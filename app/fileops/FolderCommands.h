#pragma once

// The three buttons under the folder list: create a subfolder, put the
// current folder into the Trash, rename the current folder.

class QWidget;

namespace pictorn {

class BrowserContext;

// The questions and the shell's windows belong to parent.
void CreateFolderCommand(BrowserContext& context, QWidget* parent);
void DeleteFolderCommand(BrowserContext& context, QWidget* parent);
void RenameFolderCommand(BrowserContext& context, QWidget* parent);

} // namespace pictorn
