#include "orderfieldediting.h"

#include "applyorderfieldscommand.h"
#include "datefield.h"
#include "fieldexitwatcher.h"
#include "neworderstarter.h"
#include "orderpanel.h"
#include "plangrid.h"
#include "planhistory.h"
#include "planstore.h"
#include "usermessages.h"

namespace korvelund {

OrderFieldEditing::OrderFieldEditing(Parts parts, const QList<QWidget*>& pressTargets)
    : QObject(&parts.window)
    , m_parts(parts)
    , m_watcher(new FieldExitWatcher(parts.panel.fieldWidgets(), pressTargets, this)) {
    OrderPanel& panel = parts.panel;
    m_exits = {
        {panel.groupField(),
         [this] {
             m_parts.panel.cleanGroupField();
             m_parts.newOrder.followGroup();
             apply();
         }},
        {panel.nameField(),
         [this] {
             m_parts.panel.cleanNameField();
             apply();
         }},
        {panel.durationField(), [this] { apply(); }},
        {panel.startField(), [this] { apply(); }},
        {panel.colorField(), [this] { apply(); }},
    };
    connect(m_watcher, &FieldExitWatcher::fieldLeft, this, &OrderFieldEditing::leave);
    connect(m_watcher, &FieldExitWatcher::enterPressed, this, &OrderFieldEditing::leave);
    connect(m_watcher, &FieldExitWatcher::escapePressed, this, &OrderFieldEditing::restore);
}

void OrderFieldEditing::stop() {
    m_watcher->stop();
}

void OrderFieldEditing::apply() {
    OrderPanel& panel = m_parts.panel;
    ApplyOrderFieldsCommand command(m_parts.grid.currentCell().y(), panel.fields(),
                                    panel.shownFields());
    const Outcome outcome = m_parts.history.run(command);
    // The group and the name as cut, also when nothing was applied.
    panel.showGroupAndName(command.fields());
    if (command.applied())
        m_parts.grid.fitLabelColumn();
    else // a refused duration does not stay in its field
        restore(panel.durationField());
    panel.forgetTyping();
    m_parts.messages.show(outcome);
}

void OrderFieldEditing::leave(QWidget* field) {
    // A date typed only in part ("1" for the day) is taken over only when the
    // field handles its own focus-out, which comes after this.
    if (auto* date = qobject_cast<DateField*>(field))
        date->takeTyping();
    if (const auto exit = m_exits.constFind(field); exit != m_exits.constEnd())
        (*exit)();
}

void OrderFieldEditing::restore(QWidget* field) {
    const PlanStore& store = m_parts.store;
    m_parts.messages.show(m_parts.panel.restoreField(
        field, store.table(), m_parts.grid.currentCell().y(), store.baseDate()));
}

} // namespace korvelund
