#pragma once

// A push button whose caption wraps onto a second line at its blanks when
// the button is too narrow for one, as the small size buttons need.

#include <QPushButton>

namespace pictorn {

class WrapButton final : public QPushButton {
    Q_OBJECT
public:
    explicit WrapButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace pictorn
