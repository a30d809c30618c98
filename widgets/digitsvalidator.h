#pragma once

#include <QValidator>

namespace korvelund {

// Takes ASCII digits only (an empty field too); anything else typed is
// refused. Checked by hand: a regular expression is compiled for the machine
// when the window first sets the field, which cost a start more than the check.
class DigitsValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;
};

} // namespace korvelund
