/*
 * Tells the user how the shared plan stands, in a coloured line that is visible only while it has
 * text. serverStateText words the state from the plan store: nothing when online with write
 * rights, else why the plan is read-only and whether waiting helps. ServerStateLine shows such a
 * text until it is replaced, or for a set time. showDailyCopyState puts a second line of the same
 * kind on the plan's window for the daily copy.
 */
#include "serverstateline.h"

#include "planscreen.h"
#include "planstore.h"
#include "serverplanstore.h"
#include "statusline.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace korvelund {

namespace {
bool isBusy(ServerFailure failure) {
    return failure == ServerFailure::Busy || failure == ServerFailure::SchemaBusy;
}

// Gives the date only when a copy is on screen and its time is known; otherwise the general
// sentence about the plan last seen stands in.
QString copyNote(const ServerPlanStore& server) {
    const QDateTime savedAt = server.copyTime();
    if (!server.isShowingCopy() || !savedAt.isValid())
        return QStringLiteral("Angezeigt wird der zuletzt gesehene Plan, nur zum Lesen.");
    return QStringLiteral("Angezeigt wird die Kopie vom %1, nur zum Lesen.")
        .arg(savedAt.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}
} // namespace

QString serverStateText(const ServerPlanStore& server) {
    if (server.isOnline()) {
        if (server.hasWriteRights())
            return {};
        return QStringLiteral("Nur lesen – keine Schreibrechte: Diese Anmeldung darf den Plan "
                              "„%1“ nur lesen. Änderungen anderer erscheinen hier von selbst.")
            .arg(server.options().planName);
    }
    // Only the first line of the error is shown, as server messages can run over several.
    const QString reason = server.lastError().section(u'\n', 0, 0).trimmed();
    if (isBusy(server.lastFailure())) {
        // Connected, but the server cannot serve the plan yet: nothing to
        // check, it goes by itself.
        QString text = reason;
        // Only Busy gets the promise that the plan opens by itself; for SchemaBusy the server's
        // reason stands alone, followed by the copy note if a copy is shown.
        if (server.lastFailure() == ServerFailure::Busy)
            text += QStringLiteral(" Der Plan ist so lange nur zum Lesen und wird von selbst "
                                   "geöffnet, sobald der Server antwortet.");
        if (server.isShowingCopy())
            text += u' ' + copyNote(server);
        return text;
    }
    QString text = reason.isEmpty() ? QStringLiteral("Keine Verbindung zum Server.")
                                    : QStringLiteral("Keine Verbindung zum Server: %1").arg(reason);
    // The reason may lack its full stop, and more sentences follow: "timeout" becomes "Keine
    // Verbindung zum Server: timeout."
    if (!text.endsWith(u'.'))
        text += u'.';
    text += u' ' + copyNote(server) + u' ';
    // With no failure recorded, the connection is described as coming back by itself too.
    if (server.lastFailureHeals() || server.lastFailure() == ServerFailure::None)
        text += QStringLiteral("Die Verbindung wird von selbst wiederhergestellt.");
    else
        text += QStringLiteral("Das behebt sich nicht von selbst; bitte die Anmeldung oder den "
                               "Server prüfen.");
    return text;
}

ServerStateLine::ServerStateLine(QWidget* parent)
    : QFrame(parent)
    , m_text(new StatusLine)
    , m_otherServer(new QPushButton(QStringLiteral("Anderen Server wählen…")))
    , m_passing(new QTimer(this)) {
    setObjectName(QStringLiteral("pnlServerState"));
    setAccessibleName(QStringLiteral("Zustand des gemeinsamen Plans"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xff, 0xf4, 0xce)); // a calm yellow, not an alarm
    // Set together with the background, so that the text stays readable on the yellow under a dark
    // theme.
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    m_text->setObjectName(QStringLiteral("lblServerState"));
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_otherServer->setObjectName(QStringLiteral("btnOtherServer"));
    m_otherServer->setAccessibleName(m_otherServer->text());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    // The label and button were made without a parent; adding them to the layout makes this frame
    // their owner.
    layout->addWidget(m_text, 1);
    layout->addWidget(m_otherServer);
    m_passing->setSingleShot(true);
    connect(m_passing, &QTimer::timeout, this, [this] { showState({}, false); });
    connect(m_otherServer, &QPushButton::clicked, this, &ServerStateLine::otherServerRequested);
    hide();
}

void ServerStateLine::showState(const QString& text, bool offerOtherServer) {
    // A timer still running from showPassing would otherwise clear the new text when it fires.
    m_passing->stop();
    // A screen reader hears the new text as the status line's new name.
    m_text->setText(text);
    m_otherServer->setVisible(offerOtherServer);
    setVisible(!text.isEmpty());
}

void ServerStateLine::showPassing(const QString& text, int milliseconds) {
    // showState stops the timer, so it has to run before the start below.
    showState(text, false);
    m_passing->start(milliseconds);
}

QString ServerStateLine::text() const {
    return m_text->text();
}

void showDailyCopyState(PlanScreen& screen, PlanStore& store) {
    QWidget& widget = screen.screenWidget();
    auto* line = new ServerStateLine(&widget);
    // Replaces the names the constructor gave, so that this line and the server's can be told
    // apart.
    line->setObjectName(QStringLiteral("pnlDailyCopyState"));
    line->setAccessibleName(QStringLiteral("Zustand der Sicherung des Tages"));
    // Only a box layout can take the line at its top; with another kind it stays a child of the
    // window outside the layout.
    if (auto* layout = qobject_cast<QBoxLayout*>(widget.layout()))
        layout->insertWidget(0, line);
    // The store may outlive the window.
    store.setDailyCopyStateShown([shown = QPointer<ServerStateLine>(line)](const QString& text) {
        if (shown)
            shown->showState(text, false);
    });
}

} // namespace korvelund
