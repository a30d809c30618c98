#include "planpicture.h"

#include "plantable.h"

namespace korvelund {

void PlanPicture::setTable(const PlanTable* table) {
    m_table = table;
    tableChanged();
}

void PlanPicture::setAttributes(const QMap<OrderId, OrderAttributes>* attributes) {
    m_attributes = attributes;
    m_links.reset();
}

const QList<RowLink>& PlanPicture::links() const {
    if (!m_links) {
        m_links.emplace();
        if (m_table && m_attributes)
            m_links = OrderLinks(*m_table, *m_attributes).rowLinks();
    }
    return *m_links;
}

const PlanClashes& PlanPicture::clashes() const {
    if (!m_clashes)
        m_clashes = m_table ? PlanClashes(*m_table) : PlanClashes();
    return *m_clashes;
}

} // namespace korvelund
