// The folder a test process writes in: its own, made on first use, so that two processes of the suite
// (a test's own run and the same test in its program's shuffled run) never write in the same place.
#pragma once

// The folder's path, without a trailing slash. Removed at exit when every test of the process passed;
// kept, with what the tests wrote, when one failed.
const char* ScratchDir();
