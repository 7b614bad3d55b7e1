// The window toolkit that the program talks to: window 0, its controls by number, the
// status field, window timers, the message box, the folder chooser, and what the program
// asks of the system at start. Each back end (win32/, qt/, web/, headless/) implements all
// of it; nothing here names a type of any toolkit, nor a control of the program: a back end
// knows a control by the kind it was made as (image view, static text, spin box, check box,
// push button), never by what the program does with it.
#pragma once

#include <climits>
#include <string>

#include "geometry/raster_image.h"

// The program's only window.
inline constexpr int kMainWindow = 0;

// Window 0's controls are numbered from 0 to kMaxControls - 1, as the program chooses.
// A number out of that range names no control: every call on it does nothing.
inline constexpr int kMaxControls = 16;

// A position or size that MoveControl leaves as it is.
inline constexpr int kUnchanged = INT_MIN;

// --- Start-up: asked once, before any window exists ---------------------------------

// Declares the process resolution-aware where the system asks a program to (on Windows
// through IsProcessDPIAware and SetProcessDPIAware, looked up at run time), then reads the
// display's logical resolution in dots per inch along x and y. A direction that cannot be
// measured answers 0.
void DeclareResolutionAwareness();
void ReadDisplayResolution(int& dotsPerInchX, int& dotsPerInchY);

// Whether the primary pointer is coarse: a finger on a touch screen rather than a mouse or
// a pen (a web page's `(pointer: coarse)`). The program then lays its window out for touch
// (geometry/window_layout.h), and the toolkit makes its spin box for a finger: the field
// between its two arrows, down at the left and up at the right, each a square as tall as
// the box, with texts no smaller than the message font. A toolkit that cannot tell
// answers false.
bool PrimaryPointerIsCoarse();

// The language of every text the program hands over, as a language tag ("en", "de"): a
// page's language, and the language the toolkit's own dialogs speak where it has their
// texts in it. The toolkit chooses no language of its own.
void SetTextLanguage(const std::u16string& tag);

// Where the system tells a window's scale only once the window is on its output (Qt 6.5
// and later under Wayland, where an output's scale may be a fraction such as 1.25), the
// resolution read is that of window 0 where it lands: ReadDisplayResolution shows the
// window first, at this inner size in the pixels of a 96-dpi display, and OpenWindow then
// opens that window as it is. Told before the resolution is read; elsewhere unused.
void AnnounceWindow(int window, int innerWidth96, int innerHeight96);

// --- Window 0 -------------------------------------------------------------------------

// Opens the window with the given inner (client) size, the standard frame of a resizable
// top-level window, the title, the dialog-face background, centred on the screen, shown
// normally and activated. False when it cannot be created.
bool OpenWindow(int window, int innerWidth, int innerHeight, const std::u16string& title);

// The user cannot drag the inner area below this size; there is no largest size.
void SetSmallestInnerSize(int window, int innerWidth, int innerHeight);

// The inner size in pixels, the status bar's strip included.
int InnerWidth(int window);
int InnerHeight(int window);

// Destroys the window with its controls and timers; the end of the program.
void CloseWindow(int window);

// --- Controls of window 0 -------------------------------------------------------------

// An image view that shows `image` one image pixel to one screen pixel, sized to the
// image. It shows the memory itself: the image must stay alive and unchanged until the
// view is given another image or the window is closed.
void CreateImageView(int control, int x, int y, int width, int height, const RasterImage& image);
void SetImageViewImage(int control, const RasterImage& image);
// The image view's name for assistive technology: what the picture shows, in words. The
// view draws no text; a new name is announced as the toolkit announces a name change, a
// name the view already has is not.
void SetImageViewName(int control, const std::u16string& name);

// A left-aligned static text; a line feed starts a second line.
void CreateStaticText(int control, int x, int y, int width, int height, const std::u16string& text);

// A numeric spin box: an editable field with right-aligned text and up/down arrows that
// step its value by 1 within lowest … highest and write the number into the field, as do
// the Up and Down keys. Any text may be typed into the field. Every change of the field's
// text raises a change event (type kChangeType), the program's own changes included. A
// window holds one spin box: the back ends keep its field's state once.
void CreateSpinBox(int control, int x, int y, int width, int height, int lowest, int highest);
// The names assistive technology gives the spin box's arrows, in the program's words; a
// toolkit whose arrows have names of their own keeps those.
void NameSpinArrows(int control, const std::u16string& up, const std::u16string& down);

void CreateCheckBox(int control, int x, int y, int width, int height, const std::u16string& text);
void CreatePushButton(int control, int x, int y, int width, int height, const std::u16string& text);

// The static text `label` names the control `field`, both made before: assistive
// technology says the label's text, as one line, as the field's name. The relation is
// this call's alone: a toolkit infers none from the order or the numbers of its controls.
void SetControlLabel(int field, int label);

// Moves and resizes; each of x, y, width and height may be kUnchanged.
void MoveControl(int control, int x, int y, int width, int height);
void EnableControl(int control, bool enabled);
bool ControlEnabled(int control);
void FocusControl(int control);
// A name for whoever drives the window from outside (a test, an automation tool), never
// shown and never spoken: the page's element id, Qt's object name. Windows knows a control
// by its number, which its automation reads as the control's id, and keeps no other.
void SetAutomationId(int control, const std::u16string& id);

// Spin box: its value is the number in the field when that is a whole number (an
// optional "-" and ASCII digits, nothing else: "03" is 3, "+3", " 3" and "" are none)
// within the range, else the value it held last. Check box: 1 when checked, else 0.
void SetControlValue(int control, int value);
int ControlValue(int control);

// The spin box's field text, or a caption.
void SetControlText(int control, const std::u16string& text);
std::u16string ControlText(int control);

// --- The status bar: one field as wide as the bar ---------------------------------------

void CreateStatusBar(int window);
void SetStatusText(const std::u16string& text);
std::u16string StatusText();

// --- Timers ---------------------------------------------------------------------------

// Starts a repeating timer that raises a timer event every `milliseconds`. Starting a
// running timer restarts its period, and no tick of the earlier start arrives after the
// call: ticks already waiting, in the system's queue or ours, are dropped.
void StartTimer(int window, int timer, int milliseconds);
// Removes the timer; no tick of it arrives after the call.
void StopTimer(int window, int timer);

// --- While the system holds the thread ---------------------------------------------------

// Some systems keep the program's thread in a loop of their own for as long as the user
// acts on the window (Windows' loop while the frame is dragged): the program's loop does
// not run, yet the window changes size. The back end calls `step` there after each event
// it raises, so the program can handle it as its own loop would; a back end whose system
// never holds the thread keeps the step and never calls it. Null: nothing runs.
void SetHeldThreadStep(void (*step)());

// --- Dialogs and the shell --------------------------------------------------------------

// A modal message box with an OK button, no icon and no owner window; returns when the
// user closes it.
void ShowMessageBox(const std::u16string& caption, const std::u16string& text);

// A modal folder chooser with `prompt`, starting at `initialFolder` (no preselection when
// empty). Answers the chosen folder's path ending in the path separator, or an empty text
// when the user cancels or picks an item that is no folder on disk.
std::u16string ChooseFolder(const std::u16string& prompt, const std::u16string& initialFolder);

// The user's desktop folder as the system gives it (possibly with a trailing separator),
// or an empty text when it cannot be determined.
std::u16string DesktopFolder();

// What a saved file whose name ends in `extension` (".png") is, as a media type
// ("image/png"), for a system that hands the saved files on (the web page's downloads);
// the others keep nothing.
void DeclareFileType(const std::u16string& extension, const std::string& mediaType);

// --- The address ------------------------------------------------------------------------

// Where the system shows the window under an address that the user can read, edit and
// keep (a web page's, whose fragment follows its "#"), the program may keep its state in
// the fragment; an edit of it raises an address change. A system without one answers an
// empty fragment, ignores a replacement and raises none.
std::u16string AddressFragment();
// Puts `fragment` in place of the address's fragment without a new entry in the history;
// an address that already ends in it is left alone.
void ReplaceAddressFragment(const std::u16string& fragment);
