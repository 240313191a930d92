// Message boxes: the start-up failures' only way to tell the player what went wrong, the small
// windows' questions, and the game's notices. A box is a small window of the program's own; the
// program never stops for one: a question's wait still hears a request to end, and a notice leaves
// the program's loop running.
#pragma once
#include <cstddef>
#include <string>

enum BoxIcon { BOXICON_ERROR, BOXICON_INFORMATION, BOXICON_QUESTION };
enum BoxButtons { BOXBUTTONS_OK, BOXBUTTONS_YESNO };
enum BoxAnswer { BOXANSWER_OK, BOXANSWER_YES, BOXANSWER_NO };

typedef void (*MessageBoxHook)(const char* caption, const char* text);
typedef BoxAnswer (*AskBoxHook)(const char* caption, const char* text, BoxIcon icon, BoxButtons buttons);

void ShowMessageBox(const char* caption, const char* text);    // an error box with CP1252 texts, waited for; stderr when no box can be shown
// A box with an icon and buttons over the window, waiting for the answer; CP1252 texts; only on the
// window's thread. With no box to show it goes to stderr and answers OK, or No to a question.
BoxAnswer AskMessageBox(const char* caption, const char* text, BoxIcon icon, BoxButtons buttons);
// A box with an OK button that needs no answer, over the running window: it opens and returns at once;
// OK, Return, Esc or its close box closes it, and so does the window's end. A second takes the place of
// one still up. Only on the window's thread; stderr when no box can be shown.
void ShowNoticeBox(const char* caption, const char* text);
bool NoticeBoxOpen();                                           // a notice is up
// A box shows no line longer than this many characters, so that it fits an 800 x 600 screen.
constexpr size_t BOXLINECHARS = 72;
// The text as a box shows it: each line longer than BOXLINECHARS broken at its last space that fits,
// a path without one after a '/', a word longer still anywhere; the lines given are kept.
std::string WrapBoxText(const std::string& text);
void SetMessageBoxHook(MessageBoxHook hook);                    // tests: the hook receives every box instead (null: show them again)
void SetAskBoxHook(AskBoxHook hook);                            // tests: the hook receives every box and answers (before the other hook)
