#pragma once

// The right-click actions a picture offers: their numbers, which are the
// action list's item indexes, and the texts the list and the menu show.

#include <array>
#include <optional>

namespace pictorn {

// The right-click actions in the order of their numbers; the last shows a
// menu of the others.
enum class ImageAction { View, Browser, OpenWith, Wallpaper, Clipboard, Rename, Attributes, Menu };

inline constexpr int ImageActionCount = static_cast<int>(ImageAction::Menu) + 1;

// The action's number: its index in the action list and in the menu.
constexpr int IndexOf(ImageAction action)
{
    return static_cast<int>(action);
}

// The action a list or menu index names, or std::nullopt for none.
constexpr std::optional<ImageAction> ImageActionAt(int index)
{
    if (index < 0 || index >= ImageActionCount)
        return std::nullopt;
    return static_cast<ImageAction>(index);
}

// What the action list (listItem) and the menu (menuCaption) show for an
// action, in UTF-8; the menu action has no entry in the menu.
struct ImageActionCaption {
    ImageAction action;
    const char* listItem;
    const char* menuCaption;
};

inline constexpr std::array<ImageActionCaption, ImageActionCount> ImageActionCaptions { {
    { ImageAction::View, "参照［対象：全部］", "参照" },
    { ImageAction::Browser, "ブラウザで参照［対象：全部］", "ブラウザで参照" },
    { ImageAction::OpenWith, "指定したアプリケーションで開く［対象：全部］", "指定したアプリケーションで開く" },
    { ImageAction::Wallpaper, "壁紙にする［対象：BMP(JPG/GIF）］", "壁紙にする" },
    { ImageAction::Clipboard, "クリップボードにコピー［対象：BMP/WMF/JPG/GIF］", "クリップボードにコピー" },
    { ImageAction::Rename, "ファイル名の変更［対象：全部］", "ファイル名の変更" },
    { ImageAction::Attributes, "ファイルの属性［対象：全部］", "ファイルの属性" },
    { ImageAction::Menu, "メニューを表示［対象：全部］", nullptr },
} };

} // namespace pictorn
