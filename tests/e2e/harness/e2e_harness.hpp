// Everything an end-to-end test uses: programs, windows, input, dialogs, clipboard, files, waiting.
#pragma once

#include "harness/clipboard.hpp"
#include "harness/dialogs.hpp"
#include "harness/files.hpp"
#include "harness/input.hpp"
#include "harness/menus.hpp"
#include "harness/paths.hpp"
#include "harness/process.hpp"
#include "harness/state_files.hpp"
#include "harness/programs.hpp"
#include "harness/screenshot.hpp"
#include "harness/temp_folder.hpp"
#include "harness/text.hpp"
#include "harness/wait.hpp"
#include "harness/windows.hpp"
