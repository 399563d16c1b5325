#pragma once
// While one of these lives, the calling thread works without the capabilities that let the superuser pass over
// file permissions (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER), so a test of a permission failure runs
// the same as root and as anyone else. Capabilities belong to a thread: the other threads keep theirs, and the
// destructor raises the dropped ones again (they stay in the permitted set). For a user without them this does
// nothing.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class WithoutFileRights {
public:
    WithoutFileRights()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        ok_ = ::syscall(SYS_capget, &header_, saved_) == 0;
        if (!ok_)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        ok_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~WithoutFileRights()
    {
        if (ok_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    WithoutFileRights(const WithoutFileRights&) = delete;
    WithoutFileRights& operator=(const WithoutFileRights&) = delete;

    // The capabilities were read and lowered.
    bool Ok() const { return ok_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool ok_ = false;
};
