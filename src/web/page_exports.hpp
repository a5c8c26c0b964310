// The one game of the page, for the functions the page's script calls.
#pragma once

#include "common/session.hpp"

namespace platterun {

// The session started by pr_start; only valid after it.
TSession& ThePage();

} // namespace platterun
