#pragma once
// Tests of unreadable files and read-only folders need the permission bits to bind. They bind for any
// user but root, whose file-override capabilities pass them by; while a PermissionBitsBind lives, the
// calling thread lowers those capabilities (it keeps the right to raise them again, and does at the end).
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace wright::testing {

class PermissionBitsBind {
public:
    PermissionBitsBind() {
        if (::geteuid() != 0)
            return;
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~PermissionBitsBind() {
        if (lowered_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    PermissionBitsBind(const PermissionBitsBind&) = delete;
    PermissionBitsBind& operator=(const PermissionBitsBind&) = delete;

    // Whether the bits bind now: not root, or root with the capabilities lowered.
    bool Binding() const { return ::geteuid() != 0 || lowered_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

} // namespace wright::testing
