#pragma once

// Creating a form's controls the same way in every window: the control's
// name is its objectName, with the index in brackets for array members.

#include <QString>
#include <QWidget>

namespace pictorn {

// "Command1(8)" for member 8 of the control array Command1.
inline QString IndexedName(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// A control of the given kind, named, with its caption and tool tip.
template <typename Widget>
Widget* MakeControl(QWidget* parent, const QString& name, const QString& text = {}, const QString& toolTip = {})
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    if constexpr (requires { widget->setText(text); }) {
        if (!text.isEmpty())
            widget->setText(text);
    }
    if (!toolTip.isEmpty())
        widget->setToolTip(toolTip);
    return widget;
}

} // namespace pictorn
