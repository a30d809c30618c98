#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;

namespace korvelund {

class PlanScreen;
class PlanStore;
class ServerPlanStore;

// What the window's state line says about the shared plan, in German: offline
// with the real reason and whether it comes back by itself, the copy shown and
// from when, or a login that may only read. Empty while all is well.
QString serverStateText(const ServerPlanStore& server);

// A line inside the window (not a box) that shows a state of the plan: the
// shared plan's (losing and regaining the server is a state, not an error; a
// failure that will not heal by itself offers another server choice), or the
// local plan's day copy that could not be made.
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

// Tells in a state line of the window, once, why the day's copy of the local
// plan could not be made, with the system's reason and where the day's first
// state is kept meanwhile; the line goes once a copy is made.
void showDailyCopyState(PlanScreen& screen, PlanStore& store);

} // namespace korvelund
