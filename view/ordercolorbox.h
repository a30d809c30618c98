#pragma once

#include <QComboBox>

namespace korvelund {

// The colour box: the 16 order colours in their order, each item showing a
// swatch and its identifier; "clBlack" selected at first. For screen readers
// each item, and the box for the colour it shows, is described by the
// colour's German name ("Schwarz").
class OrderColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit OrderColorBox(QWidget* parent = nullptr);

private:
    void describeSelection(int index);
};

} // namespace korvelund
