#pragma once

#include <QLabel>

namespace korvelund {

// A line of text that tells a state or an outcome ("Kein Auftrag gefunden",
// "Keine Verbindung zum Server."). Assistive technology sees a status bar
// whose name is the text shown, and hears each new text as a change of it.
// What the line is about goes into its accessible description.
class StatusLine : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);
};

} // namespace korvelund
