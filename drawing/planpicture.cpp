#include "planpicture.h"

#include "plantable.h"

namespace korvelund {

void PlanPicture::setTable(const PlanTable* table) {
    m_table = table;
    m_clashes.reset();
}

const PlanClashes& PlanPicture::clashes() const {
    if (!m_clashes)
        m_clashes = m_table ? PlanClashes(*m_table) : PlanClashes();
    return *m_clashes;
}

} // namespace korvelund
