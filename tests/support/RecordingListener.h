#pragma once

#include "core/ChannelFileReader.h"

#include <deque>
#include <string>
#include <vector>

namespace orbedit::testsupport {

// Records the reader's status texts and answers the model dialog from a script (Cancel once it runs out).
struct RecordingListener : core::LoadListener {
    std::vector<std::string> statuses;
    std::deque<int> answers;
    int dialogs = 0;

    void status(const std::string& t) override { statuses.push_back(t); }
    int chooseModel() override {
        ++dialogs;
        if (answers.empty()) {
            return core::ChannelFileReader::kCancelButton;
        }
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
};

} // namespace orbedit::testsupport
