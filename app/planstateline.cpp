/*
 * Shows a notice on a yellow strip until a condition given with it stops holding. showState()
 * stores the text and the condition; the plan's signals lead to checkState(), which asks the
 * condition and clears both once it answers false. The strip starts hidden, and an empty text
 * hides it again.
 */
#include "planstateline.h"

#include "plandocument.h"

#include <QHBoxLayout>
#include <QLabel>

namespace korvelund {

PlanStateLine::PlanStateLine(const PlanDocument& plan, QWidget* parent)
    : QFrame(parent)
    , m_text(new QLabel) {
    setObjectName(QStringLiteral("pnlPlanState"));
    setAccessibleName(QStringLiteral("Zustand des Plans"));
    setFrameShape(QFrame::StyledPanel);
    // Without this a child frame does not paint its Window colour. The text colour is set with it,
    // so that a dark theme cannot put light text on the yellow.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xff, 0xf4, 0xce)); // a calm yellow, not an alarm
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    m_text->setObjectName(QStringLiteral("lblPlanState"));
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(m_text, 1);
    connect(&plan, &PlanDocument::rowRemoved, this, &PlanStateLine::checkState);
    connect(&plan, &PlanDocument::rowAppended, this, &PlanStateLine::checkState);
    connect(&plan, &PlanDocument::rowsChanged, this, &PlanStateLine::checkState);
    connect(&plan, &PlanDocument::wasReset, this, &PlanStateLine::checkState);
    hide();
}

void PlanStateLine::showState(const QString& text, std::function<bool()> holds) {
    m_holds = std::move(holds);
    m_text->setText(text);
    m_text->setAccessibleName(text);
    setVisible(!text.isEmpty());
}

QString PlanStateLine::text() const {
    return isVisible() ? m_text->text() : QString();
}

void PlanStateLine::checkState() {
    // Without a condition the text stays until the next showState().
    if (m_holds && !m_holds())
        showState({}, {});
}

} // namespace korvelund
