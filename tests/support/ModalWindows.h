#pragma once

// Looking at a modal window the code under test opens and runs (exec()).

#include <functional>

class QWidget;

namespace pictorn::testing {

// Runs inspect on the next modal window that opens, once, from the event
// loop that window runs; inspect usually ends by closing it.
void OnNextModal(std::function<void(QWidget*)> inspect);

} // namespace pictorn::testing
