// The SVG document of the outline, and the text file it is written to.
#include "export/svg_document.h"

#include <string>

#include "facts/file_formats.h"
#include "geometry/picture_colours.h"
#include "platform/files.h"
#include "text/decimal.h"
#include "text/utf.h"

namespace {

// A colour as the style writes it: its keyword where it has one, else "#rrggbb".
std::u16string StyleColour(std::uint32_t colour) {
  if (colour == kWhite) return u"white";
  if (colour == kBlack) return u"black";
  std::u16string text = u"#";
  for (int shift = 20; shift >= 0; shift -= 4) text += u"0123456789abcdef"[colour >> shift & 0xF];
  return text;
}

// The picture's colours: its paper fills the polygon, its outline draws it.
std::u16string PolygonStyle() {
  return u"fill:" + StyleColour(kPaperColour) + u";stroke:" + StyleColour(kOutlineColour) +
         u";stroke-width:0.5";
}

// The numbers of the points, as FormatReal writes them, straight into the document.
void AppendReal(std::u16string& out, double value) { AppendDecimal(out, value); }

}  // namespace

std::u16string FormatReal(double value) {
  std::u16string text;
  AppendReal(text, value);
  return text;
}

std::u16string SvgHeader() {
  return u"<?xml version=\"1.0\" standalone=\"no\"?>\r\n"
         u"<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"\r\n"
         u"\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\r\n"
         u"\r\n"
         u"<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\">\r\n";
}

void AppendSvgPolygon(std::u16string& document, const OutlineList& points,
                      std::u16string_view style) {
  document += u"   <polygon points=\"";
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) document += u' ';
    AppendReal(document, points[i].x);
    document += u',';
    AppendReal(document, points[i].y);
  }
  document += u"\"\r\n   style=\"";
  document += style;
  document += u"\" />\r\n";
}

void AppendSvgClose(std::u16string& document) { document += u"</svg>"; }

std::u16string SvgDocument(const OutlineList& points) {
  std::u16string document = SvgHeader();
  document.reserve(document.size() + 40 * points.size() + 100);
  AppendSvgPolygon(document, points, PolygonStyle());
  AppendSvgClose(document);
  return document;
}

std::string TextFileBytes(std::u16string_view text) {
  std::string bytes = Utf16ToUtf8(text);
  bytes += "\r\n";
  return bytes;
}

bool WriteTextFile(const std::u16string& path, std::u16string_view text) {
  const std::string bytes = TextFileBytes(text);
  return ReplaceFileContents(path, bytes.data(), bytes.size());
}

ExportOutcome ExportSvg(const std::u16string& folder, const std::u16string& baseName,
                        const OutlineList& outline, const UiTextTable& texts) {
  const std::u16string fileName = baseName + std::u16string(kFileFormats[kSvgFormat].extension);
  const bool saved = WriteTextFile(folder + fileName, SvgDocument(outline));
  return ExportMessage(texts, saved, fileName);
}
