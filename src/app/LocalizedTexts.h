#pragma once

#include "app/MessageTable.h"
#include "update/UpdateComparison.h"
#include "views/ViewModel.h"

namespace orbedit::app {

// The texts the views show, in the language of the message table.
views::ViewMessages viewMessages(const MessageTable& table);
// The update tab's texts in the language of the message table.
update::UpdateMessages updateMessages(const MessageTable& table);

} // namespace orbedit::app
