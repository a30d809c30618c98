#pragma once

#include <QComboBox>

namespace korvelund {

// The colour box: the 16 order colours in their order, each item showing a
// swatch and its identifier; "clBlack" selected at first.
class OrderColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit OrderColorBox(QWidget* parent = nullptr);
};

} // namespace korvelund
