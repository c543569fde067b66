#include "app/WrittenTemporaries.h"

#include <unistd.h>
#include <mutex>
#include <set>
#include <string>

#include "io/SafeFile.h"

namespace {

std::mutex g_mutex;
std::set<std::string>& Written() {
    static std::set<std::string> paths;
    return paths;
}
void Follow(io::TemporaryEvent event, const char* temporary) {
    const std::lock_guard<std::mutex> lock(g_mutex);
    switch (event) {
        case io::TemporaryEvent::kCreating: return;
        case io::TemporaryEvent::kCreated:
        case io::TemporaryEvent::kGone:
            if (temporary == nullptr) return;
            if (event == io::TemporaryEvent::kCreated)
                Written().insert(temporary);
            else
                Written().erase(temporary);
            return;
    }
}

}  // namespace

void FollowWrittenTemporaries() { io::SetTemporaryListener(&Follow); }

void RemoveWrittenTemporaries() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    for (const std::string& path : Written()) ::unlink(path.c_str());
    Written().clear();
}
