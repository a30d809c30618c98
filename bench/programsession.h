#pragma once

#include "planfolder.h"
#include "screensession.h"

#include <functional>

namespace korvelund::bench {

// The program (KORVELUND_PROGRAM, the build's korvelund) as a user starts
// it, over a configuration folder given by `configHome`.
ScreenProgram::Launch programLaunch(const QString& configHome, const QStringList& arguments = {});

// The program on its own display over a plan folder of its own (the full
// plan at the day width given), its cursor on the second order.
class ProgramSession {
public:
    ProgramSession(const QHash<QString, QRect>& layout, QSize screen,
                   std::chrono::milliseconds settle, int cellWidth, int labelBytes = 0,
                   const QStringList& arguments = {});
    ScreenSession& session() { return m_session; }
    const PlanFolder& folder() const { return m_folder; }
    // A condition that holds once ORDERS.TXT has been written again.
    std::function<bool()> ordersWritten() const;
    // The same for AUFTRAEGE.INI (the orders' numbers and what is known of them).
    std::function<bool()> orderInfoWritten() const;

private:
    PlanFolder m_folder;
    ScreenSession m_session;
};

} // namespace korvelund::bench
