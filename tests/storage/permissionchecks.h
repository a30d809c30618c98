#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace korvelund::test {

// Root passes every permission check. To meet the permission faults as a user
// does, the test drops the capabilities that bypass them for its thread, and
// takes them back afterwards.
class PermissionChecksOn {
public:
    PermissionChecksOn() {
        if (::geteuid() != 0)
            return;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        const quint32 bypass =
            (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        reduced[0].effective &= ~bypass;
        m_dropped = ::syscall(SYS_capset, &header, reduced) == 0;
    }
    ~PermissionChecksOn() {
        if (m_dropped) {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            ::syscall(SYS_capset, &header, m_saved);
        }
    }
    // False when running as root and the capabilities could not be dropped.
    bool active() const { return ::geteuid() != 0 || m_dropped; }

private:
    __user_cap_data_struct m_saved[2] = {};
    bool m_dropped = false;
};

} // namespace korvelund::test
