// The command-line exporter: the files the program's Save writes, for any window size,
// scale and depth, and sizes no screen can show.
#include "tools/export_cli.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "export/save_files.h"
#include "facts/depth.h"
#include "geometry/raster_image.h"
#include "geometry/snowflake_image.h"
#include "geometry/window_layout.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/language.h"
#include "text/format.h"
#include "text/utf.h"

namespace {

// The largest width or height --client accepts; LargestSide derives the largest --side from it,
// and both appear in the error texts' ranges.
constexpr int kLargestClient = 1000000;
// The range that --dpi, --dpi-x and --dpi-y must each fall in.
constexpr int kSmallestDpi = 48, kLargestDpi = 960;

// The largest --side: the one whose window is the largest client area.
int LargestSide(LayoutKind layout) {
  // The help gives --side N a client height of N plus the layout's vertical margins, so taking
  // those margins off keeps that height within kLargestClient.
  return kLargestClient - (layout == LayoutKind::kTouch ? kTouchMarginsDown : kImageMarginsDown);
}

// A whole number from `lo` to `hi`: an optional "-" and decimal digits, nothing else.
std::optional<int> ParseWhole(std::u16string_view text, int lo, int hi) {
  const bool negative = !text.empty() && text[0] == u'-';
  if (negative) text.remove_prefix(1);
  // At most nine digits (999999999) keep value * 10 + digit inside int; empty text and a lone "-"
  // fail here, and "-0" reads as 0.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char16_t c : text) {
    // Any other character fails, so "+5", " 5" and "5 " are refused while "05" reads as 5.
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  if (negative) value = -value;
  if (value < lo || value > hi) return std::nullopt;
  return value;
}

std::u16string Decimal(long long value) { return FormatInteger(value, 0, u"0", u"", 3); }

// The format an option such as "--svg" asks for, or -1.
int FormatOption(std::u16string_view option) {
  // The index found is also the format's place in SaveFormats, where ParseExportArguments marks
  // it.
  for (int format = 0; format < kFileFormatCount; ++format) {
    if (option == kFileFormats[format].option) return format;
  }
  return -1;
}

// "from -5 to 5": a range in the help's and the errors' words.
std::u16string RangeWords(long long lowest, long long highest) {
  return u"from " + Decimal(lowest) + u" to " + Decimal(highest);
}

std::u16string DepthRangeWords() { return RangeWords(kLowestDepth, kHighestDepth); }

// "300x380": a size as --client takes it.
std::u16string SizeWords(int width, int height) { return Decimal(width) + u"x" + Decimal(height); }

// The formats' options: "[--svg] [--png]" in the synopsis, "--svg, --png" in the list.
std::u16string FormatOptions(std::u16string_view before, std::u16string_view after,
                             std::u16string_view between) {
  std::u16string words;
  for (int format = 0; format < kFileFormatCount; ++format) {
    if (format > 0) words += between;
    words += before;
    words += kFileFormats[format].option;
    words += after;
  }
  return words;
}

// The list's option column is 15 characters wide; a longer entry stands on a line of its
// own.
std::u16string OptionEntry(const std::u16string& option) {
  // Two blanks plus 15 columns put each description at column 17; an option of 15 or more
  // characters breaks the line instead, so it never touches its description, and the next line is
  // indented by 17 to the same column.
  constexpr std::size_t kColumn = 15;
  if (option.size() < kColumn)
    return u"  " + option + std::u16string(kColumn - option.size(), u' ');
  return u"  " + option + u"\n" + std::u16string(kColumn + 2, u' ');
}

// One line of `input` without its end (LF or CR LF), as UTF-16; false at the input's end.
bool ReadLine(std::FILE* input, std::u16string& line) {
  std::string bytes;
  int c;
  while ((c = std::getc(input)) != EOF && c != '\n') bytes += static_cast<char>(c);
  // A last line without a newline still counts; a read error also ends here, which RunExportBatch
  // tells apart with ferror.
  if (c == EOF && bytes.empty()) return false;
  // Dropping a trailing CR lets lists with CR LF line ends read like LF ones.
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  line = Utf8ToUtf16(bytes);
  return true;
}

// The words of a batch's line, apart by blanks; a part in double quotes keeps its blanks
// ("My Pictures"). False when a quote is left open.
bool SplitWords(std::u16string_view line, std::vector<std::u16string>& words) {
  words.clear();
  std::u16string word;
  bool inWord = false, quoted = false;
  for (char16_t c : line) {
    // Quotes are removed and only toggle the blank rule; setting inWord makes "" an empty word,
    // and a"b c"d becomes the one word ab cd.
    if (c == u'"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == u' ' || c == u'\t')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return !quoted;
}

}  // namespace

std::u16string ExportUsage() {
  // The name endings in the sentence that names the files: ".svg and .png".
  std::u16string endings;
  // Joins with ", " and uses " and " before the last ending.
  for (int format = 0; format < kFileFormatCount; ++format) {
    if (format > 0) endings += format + 1 == kFileFormatCount ? u" and " : u", ";
    endings += kFileFormats[format].extension;
  }
  // The ranges and sizes in this text come from the constants the parser and layout use, so the
  // help follows them when they change.
  return u"Usage: quillane-export [--depth D] [--client WxH | --side N]\n"
         u"                       [--dpi X | --dpi-x X --dpi-y Y] [--touch] " +
         FormatOptions(u"[", u"]", u" ") +
         u" [--out DIR]\n"
         u"       quillane-export --batch < LIST\n"
         u"\n"
         u"Writes the Koch snowflake exactly as Quillane's Save button writes it for a\n"
         u"window of the given size and display resolution: Quillane_<depth>_<side>x<side>\n" +
         endings +
         u" in DIR, with one message per file in the user's language.\n"
         u"\n"
         u"  --depth D      depth " +
         DepthRangeWords() +
         u", a whole number; negative depths point the\n"
         u"                 bumps inward (default 0)\n"
         u"  --client WxH   the window's client area in pixels (default " +
         SizeWords(kOpeningWidth, kOpeningHeight) +
         u"); it may\n"
         u"                 not be smaller than the program's smallest window, " +
         SizeWords(kSmallestWidth, kSmallestHeight) +
         u"\n"
         u"                 at 96 dpi, scaled by the resolution\n"
         u"  --side N       an image of side N, N from " +
         Decimal(SmallestImageSide()) +
         u" up: the client area\n"
         u"                 max(N+" +
         Decimal(kImageMarginsAcross) + u", " + Decimal(kSmallestWidth) + u") x (N+" +
         Decimal(kImageMarginsDown) +
         u") at 96 dpi; with another resolution\n"
         u"                 use --client\n"
         u"  --dpi X        the display's resolution in dots per inch, both directions,\n"
         u"                 a whole number " +
         RangeWords(kSmallestDpi, kLargestDpi) +
         u" (default 96)\n"
         u"  --dpi-x X, --dpi-y Y\n"
         u"                 the two directions separately\n"
         u"  --touch        the window's touch layout, which the program takes for a\n"
         u"                 finger on a touch screen: larger controls below the image,\n"
         u"                 or beside it where that leaves it more room; the smallest\n"
         u"                 window is " +
         SizeWords(kTouchSmallestWidth, kTouchSmallestHeight) +
         u" at 96 dpi, and --side N means\n"
         u"                 max(N+" +
         Decimal(kImageMarginsAcross) + u", " + Decimal(kTouchSmallestWidth) + u") x (N+" +
         Decimal(kTouchMarginsDown) + u")\n" + OptionEntry(FormatOptions(u"", u"", u", ")) +
         u"write only the formats named (default " + (kFileFormatCount == 2 ? u"both" : u"all") +
         u")\n"
         u"  --out DIR      the folder to write into, which must exist (default the\n"
         u"                 current folder)\n"
         u"  --batch        the exports that standard input lists, one per line, each\n"
         u"                 line the options above (double quotes keep blanks in a\n"
         u"                 word; lines that begin with # are skipped), in one run;\n"
         u"                 nothing is written when a line is not usable\n"
         u"  --help         this text\n"
         u"\n"
         u"Exit status: 0 when every file was written, 1 when a file could not be\n"
         u"written, 2 on bad arguments (with the reason; nothing is written then).";
}

bool ParseExportArguments(const std::vector<std::u16string>& arguments, ExportRequest& request,
                          std::u16string& reason) {
  // Starting from the defaults means any field no option sets keeps ExportRequest's initial value,
  // whatever the object held before.
  request = ExportRequest{};
  // The resolutions are kept aside until all options are read, so the conflicts between --dpi and
  // --dpi-x or --dpi-y are checked whatever their order.
  std::optional<int> dpi, dpiX, dpiY;
  std::optional<std::u16string> side;  // checked once the layout is known
  bool client = false;
  SaveFormats named{};  // the formats the options name

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::u16string_view option = arguments[i];
    std::optional<std::u16string_view> value;
    // An argument such as "--depth=3" splits at its first '=', so "--out=a=b" gives the folder
    // "a=b"; an argument not starting with "--" is never split.
    if (const std::size_t equals = option.find(u'=');
        option.starts_with(u"--") && equals != option.npos) {
      value = option.substr(equals + 1);
      option = option.substr(0, equals);
    }
    const bool takesValue = option == u"--depth" || option == u"--client" || option == u"--side" ||
                            option == u"--dpi" || option == u"--dpi-x" || option == u"--dpi-y" ||
                            option == u"--out";
    // Without "=", the value is the next argument whatever it looks like: "--out --svg" makes
    // "--svg" the folder and leaves every format chosen.
    if (takesValue && !value) {
      if (i + 1 == arguments.size()) {
        reason = std::u16string(option) + u" needs a value";
        return false;
      }
      value = arguments[++i];
    } else if (!takesValue && value) {
      reason = std::u16string(option) + u" takes no value";
      return false;
    }

    // A repeated option overrides the earlier one: "--depth 1 --depth 2" asks for depth 2; format
    // options only add to the set.
    if (option == u"--help") {
      request.help = true;
    } else if (option == u"--touch") {
      request.layout = LayoutKind::kTouch;
    } else if (const int format = FormatOption(option); format >= 0) {
      named[format] = true;
    } else if (option == u"--depth") {
      const auto depth = ParseWhole(*value, kLowestDepth, kHighestDepth);
      if (!depth) {
        reason = u"--depth must be a whole number " + DepthRangeWords() + u", not '" +
                 std::u16string(*value) + u"'";
        return false;
      }
      request.depth = *depth;
    } else if (option == u"--client") {
      // The text splits at its first 'x': "300x380" gives 300 and 380, while "300", "300X380" or
      // "300x" fails.
      const std::size_t x = value->find(u'x');
      const auto w = ParseWhole(value->substr(0, x), 1, kLargestClient);
      const auto h =
          x == value->npos ? std::nullopt : ParseWhole(value->substr(x + 1), 1, kLargestClient);
      if (!w || !h) {
        reason = u"--client must be WIDTHxHEIGHT in pixels, each " + RangeWords(1, kLargestClient) +
                 u", not '" + std::u16string(*value) + u"'";
        return false;
      }
      request.clientWidth = *w;
      request.clientHeight = *h;
      client = true;
    } else if (option == u"--side") {
      side = std::u16string(*value);
    } else if (option == u"--dpi" || option == u"--dpi-x" || option == u"--dpi-y") {
      const auto parsed = ParseWhole(*value, kSmallestDpi, kLargestDpi);
      if (!parsed) {
        reason = std::u16string(option) + u" must be a whole number " +
                 RangeWords(kSmallestDpi, kLargestDpi) + u", not '" + std::u16string(*value) + u"'";
        return false;
      }
      (option == u"--dpi" ? dpi : option == u"--dpi-x" ? dpiX : dpiY) = parsed;
    } else if (option == u"--out") {
      // An empty folder, as "--out=" gives, is refused here; RunExport reads the folder's last
      // character and relies on it being there.
      if (value->empty()) {
        reason = u"--out needs a folder";
        return false;
      }
      request.outputFolder = *value;
    } else {
      reason = u"unknown option '" + std::u16string(option) + u"' (see --help)";
      return false;
    }
  }
  // --help skips the combination and size checks below, though a bad value met earlier in the loop
  // has already failed.
  if (request.help) return true;

  if (dpi && (dpiX || dpiY)) {
    reason = u"--dpi cannot be combined with --dpi-x or --dpi-y";
    return false;
  }
  if (dpiX.has_value() != dpiY.has_value()) {
    reason = u"--dpi-x and --dpi-y go together";
    return false;
  }
  // One --dpi sets both directions; with neither form given both stay at 96.
  request.dpiX = dpi ? *dpi : dpiX.value_or(96);
  request.dpiY = dpi ? *dpi : dpiY.value_or(96);
  if (side) {
    // The side's range is known only once --touch has been seen, which may come after --side, so
    // it is read here.
    const int smallest = SmallestImageSide(request.layout), largest = LargestSide(request.layout);
    const std::optional<int> parsed = ParseWhole(*side, smallest, largest);
    if (!parsed) {
      reason = u"--side must be a whole number " + RangeWords(smallest, largest) + u", not '" +
               *side + u"'";
      return false;
    }
    // The range is checked before these conflicts, so a bad side given with --client is reported
    // by its range.
    if (client) {
      reason = u"--side and --client cannot be combined";
      return false;
    }
    if (request.dpiX != 96 || request.dpiY != 96) {
      reason = u"--side means 96 dpi; give --client with another resolution";
      return false;
    }
    // The client area is then derived from the side, replacing the default window size.
    const InnerSize size = InnerSizeForImageSide(*parsed, request.layout);
    request.clientWidth = size.width;
    request.clientHeight = size.height;
  }
  // Named formats replace the default only when at least one is named, so no format option leaves
  // AllFormats().
  if (std::find(named.begin(), named.end(), true) != named.end()) request.formats = named;

  // The smallest window is scaled by the resolution, each direction by its own scale, so a client
  // area allowed at 96 dpi can be refused at another.
  const float scaleX = ScaleFromDpi(request.dpiX), scaleY = ScaleFromDpi(request.dpiY);
  const int smallestWidth = SmallestClientWidth(scaleX, request.layout),
            smallestHeight = SmallestClientHeight(scaleY, request.layout);
  if (request.clientWidth < smallestWidth || request.clientHeight < smallestHeight) {
    reason = u"the client area " + Decimal(request.clientWidth) + u"x" +
             Decimal(request.clientHeight) +
             u" is smaller than the program's smallest window at this resolution, " +
             Decimal(smallestWidth) + u"x" + Decimal(smallestHeight);
    return false;
  }
  const SnowflakePlacement placement =
      PlaceSnowflake(request.clientWidth, request.clientHeight, scaleX, scaleY, request.layout);
  // With very different horizontal and vertical scales the margins can take the whole
  // client area even in a window the program allows.
  if (placement.imageSide < 1) {
    reason = u"the client area " + Decimal(request.clientWidth) + u"x" +
             Decimal(request.clientHeight) + u" leaves no room for the image at this resolution";
    return false;
  }
  // Row bytes times rows, counted in std::size_t, is checked against kMaxImageBytes so that an
  // image too large is refused before anything is drawn.
  if (RasterRowBytes(placement.imageSide) * static_cast<std::size_t>(placement.imageSide) >
      kMaxImageBytes) {
    reason = u"an image of " + Decimal(placement.imageSide) + u"x" + Decimal(placement.imageSide) +
             u" pixels is too large; the largest has " + Decimal(kMaxImageBytes) + u" bytes";
    return false;
  }
  return true;
}

int RunExport(const ExportRequest& request, const UiTextTable& texts) {
  // The placement is recomputed from the same fields the parse checked, so its image side is the
  // one found usable there.
  const SnowflakePlacement placement =
      PlaceSnowflake(request.clientWidth, request.clientHeight, ScaleFromDpi(request.dpiX),
                     ScaleFromDpi(request.dpiY), request.layout);
  RasterImage image;
  OutlineList outline;
  // A failed allocation answers 2 like bad arguments; no file has been written at this point.
  if (!CreateSnowflakeImage(image, outline, placement, request.depth)) {
    WriteLine(stderr, u"quillane-export: no memory for an image of " +
                          Decimal(placement.imageSide) + u"x" + Decimal(placement.imageSide) +
                          u" pixels");
    return 2;
  }

  std::u16string folder = request.outputFolder;
  // The parse keeps the folder non-empty, so back() is valid; a separator is added unless one, or
  // '/', ends it, so "." becomes "." plus PathSeparator().
  if (folder.back() != PathSeparator() && folder.back() != u'/') folder += PathSeparator();
  bool allSaved = true;
  SaveSnowflakeFiles(folder, request.depth, image, outline, texts, request.formats,
                     [&allSaved](const ExportOutcome& outcome) {
                       WriteLine(stdout, outcome.message);
                       allSaved = allSaved && outcome.saved;
                     });
  return allSaved ? 0 : 1;
}

int RunExportBatch(std::FILE* input, const UiTextTable& texts) {
  // Every line is parsed into requests before any export runs, so a bad line late in the list
  // stops the batch with nothing written.
  std::vector<ExportRequest> requests;
  std::u16string line, reason;
  std::vector<std::u16string> words;
  // number counts every physical line, blank and comment lines too, so errors name the line as an
  // editor shows it.
  for (int number = 1; ReadLine(input, line); ++number) {
    // A byte-order mark, as some editors write, before the first line.
    if (number == 1 && line.starts_with(u'\uFEFF')) line.erase(0, 1);
    ExportRequest request;
    if (!SplitWords(line, words)) {
      reason = u"a double quote is not closed";
    } else if (words.empty() || words[0].starts_with(u'#')) {
      continue;
    } else if (ParseExportArguments(words, request, reason)) {
      // A line with --help passes the parse whatever else it holds, so it is refused here.
      if (!request.help) {
        requests.push_back(request);
        continue;
      }
      reason = u"--help has no place in a batch";
    }
    // Stops at the first bad line; the good lines before it are dropped without running.
    WriteLine(stderr, u"quillane-export: line " + Decimal(number) + u": " + reason);
    return 2;
  }
  // ReadLine also stops on a read error, so ferror tells a failed read from the list's end.
  if (std::ferror(input)) {
    WriteLine(stderr, u"quillane-export: the list of exports could not be read");
    return 2;
  }
  int status = 0;
  // Each request runs even after one fails, and the worst code wins: 1 for a lost file, 2 when an
  // image could not be allocated.
  for (const ExportRequest& request : requests)
    status = std::max(status, RunExport(request, texts));
  return status;
}

int ExportMain(const std::vector<std::u16string>& arguments) {
  // --batch anywhere among the arguments selects the batch run, which then must be the only
  // argument.
  if (std::find(arguments.begin(), arguments.end(), u"--batch") != arguments.end()) {
    if (arguments.size() != 1) {
      WriteLine(stderr, u"quillane-export: --batch takes no other option: each line gives its own");
      return 2;
    }
    // The language is chosen once and shared by all the batch's runs.
    return RunExportBatch(stdin, ChooseUiTexts(LanguageCode()));
  }
  ExportRequest request;
  std::u16string reason;
  if (!ParseExportArguments(arguments, request, reason)) {
    WriteLine(stderr, u"quillane-export: " + reason);
    return 2;
  }
  // The usage goes to stdout with exit 0, unlike the errors, which go to stderr with 2.
  if (request.help) {
    WriteLine(stdout, ExportUsage());
    return 0;
  }
  return RunExport(request, ChooseUiTexts(LanguageCode()));
}
