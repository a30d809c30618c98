#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;

namespace korvelund {

class ServerPlanStore;

// What the window's state line says about the shared plan, in German: offline
// with the real reason and whether it comes back by itself, the copy shown and
// from when, or a login that may only read. Empty while all is well.
QString serverStateText(const ServerPlanStore& server);

// A line inside the window (not a box) that shows the shared plan's state:
// losing and regaining the server is a state, not an error. A failure that
// will not heal by itself offers another server choice.
class ServerStateLine : public QFrame {
    Q_OBJECT
public:
    explicit ServerStateLine(QWidget* parent = nullptr);

    // Shows `text`; hidden when it is empty.
    void showState(const QString& text, bool offerOtherServer);
    // Shows a passing note (the server is back) that goes after a while.
    void showPassing(const QString& text, int milliseconds = 10000);
    QString text() const;

Q_SIGNALS:
    void otherServerRequested();

private:
    QLabel* m_text;
    QPushButton* m_otherServer;
    QTimer* m_passing;
};

} // namespace korvelund
