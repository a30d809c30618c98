#pragma once

#include <QString>
#include <stdexcept>

namespace korvelund {

// Base of every error the plan layer raises. The text is UTF-8 so that
// what() can go straight into a message box.
class PlanError : public std::runtime_error {
public:
    explicit PlanError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// A cell index outside the table.
class CellIndexError : public PlanError {
public:
    using PlanError::PlanError;
};

// A text that is not a valid date or integer.
class ConversionError : public PlanError {
public:
    using PlanError::PlanError;
};

// A file that could not be read or written.
class FileError : public PlanError {
public:
    using PlanError::PlanError;
};

// A file of the plan's folder that cannot be read, or is no regular file:
// nothing may replace it, since nobody knows what it holds.
class UnreadableFileError : public FileError {
public:
    using FileError::FileError;
};

// A file that was replaced, but whose folder could not be synced: the new
// file is there, yet a power cut could still lose it. The caller goes on as
// written and tells the user.
class NotDurableError : public FileError {
public:
    using FileError::FileError;
};

} // namespace korvelund
