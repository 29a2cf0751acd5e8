// Layout-node attribute readers and layout documents of `U`.
//
// Readers look attributes up by exact name; an absent attribute and one
// with empty text are told apart by every reader. Documents come from mods,
// so they are parsed without DTDs or entity expansion (the runtime's XML
// reader refuses entity declarations), live files are read and written only
// under the game's content folders, and writes are atomic.

#include <cmath>
#include <string>

#include "engine/addons/ui/U.h"
#include "engine/addons/ui/UDetail.h"
#include "engine/math/FlxPoint.h"
#include "platform/Assets.h"
#include "platform/fs/ContentPath.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"

using u_detail::lower;

namespace {

// The text of a present, non-empty attribute, lower-cased when asked.
std::optional<std::string> nonEmpty(const Xml& node, std::string_view name, bool lowerCase) {
  std::optional<std::string> t = node.attr(name);
  if (!t || t->empty()) return std::nullopt;
  return lowerCase ? lower(*t) : *t;
}

// The first element of a document text; none when it holds no element
// (the reader reports that as a parse error of its own wording).
Xml firstElementOf(std::string_view text) {
  try {
    return Xml::parse(text).firstElement();
  } catch (const Error& e) {
    if (std::string_view(e.what()).find("No document element found") != std::string_view::npos) return Xml();
    throw;
  }
}

// The path a live layout file lies at, or an Error naming why it may not be used.
std::string gamePath(std::string_view path, std::string_view what) {
  std::optional<std::string> resolved = platform::ContentPath::resolveGamePath(path);
  if (!resolved)
    throw Error(std::string(what) + ": the path \"" + std::string(path) +
                "\" is not inside the game's content folders (assets/ or mods/)");
  return *resolved;
}

}  // namespace

// ---- attribute readers -----------------------------------------------------

std::string U::xml_str(const Xml& node, std::string_view name, bool lowerCase, std::string_view def) {
  std::optional<std::string> t = node.attr(name);
  if (!t) return std::string(def);
  return lowerCase ? lower(*t) : *t;
}

bool U::xml_bool(const Xml& node, std::string_view name, bool def) {
  std::optional<std::string> t = node.attr(name);
  return t ? boolify(*t) : def;
}

int32_t U::xml_i(const Xml& node, std::string_view name, int32_t def) {
  std::optional<std::string> t = node.attr(name);
  return t ? u_detail::readInt(*t).value_or(0) : def;
}

double U::xml_f(const Xml& node, std::string_view name, double def) {
  std::optional<std::string> t = node.attr(name);
  return t ? parseFloat(*t) : def;
}

std::optional<FlxColor> U::xml_color(const Xml& node, std::string_view name, bool cast32Bit,
                                     std::optional<FlxColor> def) {
  std::optional<std::string> t = nonEmpty(node, name, true);
  if (!t) return def;
  return FlxColor(parseHex(*t, cast32Bit));
}

FlxColor U::xml_colorOr(const Xml& node, std::string_view name, FlxColor def) {
  std::optional<std::string> t = nonEmpty(node, name, true);
  if (!t) return def;
  return colorOr(*t, def, "<" + (node.valid() ? node.name() : std::string()) + "> " + std::string(name));
}

std::optional<std::vector<std::string>> U::xml_strArray(const Xml& node, std::string_view name, bool lowerCase,
                                                        std::optional<std::vector<std::string>> def) {
  std::optional<std::string> t = nonEmpty(node, name, lowerCase);
  if (!t) return def;
  return u_detail::split(*t, ",");
}

std::optional<std::vector<int32_t>> U::xml_iArray(const Xml& node, std::string_view name) {
  auto items = xml_strArray(node, name);
  if (!items || items->empty()) return std::nullopt;
  std::vector<int32_t> out;
  for (const std::string& s : *items) out.push_back(u_detail::readInt(s).value_or(0));
  return out;
}

std::optional<std::vector<double>> U::xml_fArray(const Xml& node, std::string_view name) {
  auto items = xml_strArray(node, name);
  if (!items || items->empty()) return std::nullopt;
  std::vector<double> out;
  for (const std::string& s : *items) out.push_back(parseFloat(s));
  return out;
}

std::optional<std::vector<FlxColor>> U::xml_colorArray(const Xml& node, std::string_view name, bool cast32Bit) {
  auto items = xml_strArray(node, name);
  if (!items || items->empty()) return std::nullopt;
  std::vector<FlxColor> out;
  for (const std::string& s : *items) out.emplace_back(parseHex(s, cast32Bit));
  return out;
}

Ref<FlxPoint> U::xml_pt(const Xml& node, std::string_view name, const Ref<FlxPoint>& def) {
  std::optional<std::string> t = node.attr(name);
  return t ? pointify(*t) : def;
}

std::string U::xml_name(const Xml& node) {
  if (auto n = nonEmpty(node, "name", true)) return *n;
  if (auto id = nonEmpty(node, "id", true)) return *id;
  return "";
}

platform::BlendMode U::xml_blend(const Xml& node, std::string_view name) {
  return blendModeFromString(xml_str(node, name, true, "normal"));
}

std::string U::xml_gfx(const Xml& node, std::string_view name, bool /*test*/) {
  // The existence test of the image reports nothing and changes nothing,
  // so it is not made.
  std::optional<std::string> t = node.attr(name);
  if (!t || t->empty()) return "";
  return gfx(*t);
}

Ref<FlxPoint> U::pointify(std::optional<std::string_view> text) {
  if (!text) return nullptr;
  std::string s;
  for (char c : *text)
    if (c != '(' && c != ')' && c != ' ' && c != '=' && c != ':') s += c;
  if (s.find(',') == std::string::npos && s.find('x') != std::string::npos) s = u_detail::replaceAll(s, "x", ",");
  std::vector<std::string> parts = u_detail::split(s, ",");
  if (parts.size() != 2) return nullptr;
  return make<FlxPoint>(parseFloat(parts[0]), parseFloat(parts[1]));
}

platform::BlendMode U::blendModeFromString(std::string_view text) {
  const std::string name = lower(text);
  // Every platform mode but the shader mode has a layout name.
  std::optional<platform::BlendMode> mode = platform::blendModeFromName(name);
  if (!mode || *mode == platform::BlendMode::SHADER) return platform::BlendMode::NORMAL;
  return *mode;
}

// ---- documents ----------------------------------------------------------------

Xml U::xml(std::string_view id, std::string_view extension, bool /*getAccess*/, std::string_view folder) {
  if (id.substr(0, 4) == "raw:" || id.substr(0, 4) == "RAW:") {
    id.remove_prefix(4);
    folder = "";
  }
  const std::string asked = std::string(folder) + std::string(id) + "." + std::string(extension);
  // Ids come from documents and mods: the path must stay inside the game's
  // content (or the library's own embedded documents).
  std::optional<std::string> path = platform::ContentPath::normalize(asked, true);
  auto under = [&](std::string_view root) { return path && path->rfind(root, 0) == 0; };
  if (!under("assets/") && !under("mods/") && !under("engine/ui/")) {
    BT_TRACE("U.xml: \"" + std::string(id) + "\" leads outside the content folders; not read");
    return Xml();
  }
  if (!platform::Assets::exists(*path, platform::AssetType::TEXT)) return Xml();
  std::optional<std::string> text = platform::Assets::getText(*path);
  if (!text) return Xml();
  return firstElementOf(*text);
}

Xml U::getXML(std::string_view id, std::string_view folder) {
  if (folder.empty()) return xml(id);
  return xml(std::string(folder) + "/" + std::string(id));
}

Dynamic U::json(std::string_view id, std::string_view extension, std::string_view folder) {
  const std::string path = std::string(folder) + std::string(id) + "." + std::string(extension);
  if (!platform::Assets::exists(path, platform::AssetType::TEXT)) return Dynamic();
  std::optional<std::string> text = platform::Assets::getText(path);
  if (!text || text->empty()) return Dynamic();
  return Json::parse(*text);
}

Xml U::readXml(std::string_view path) {
  std::optional<std::string> resolved = platform::ContentPath::resolveGamePath(path);
  if (!resolved || !platform::FileSystem::isFile(*resolved)) return Xml();
  platform::ReadOptions options;
  options.maxSize = Xml::kMaxBytes;
  platform::FileProblem problem;
  std::optional<std::string> text = platform::FileSystem::readText(*resolved, options, &problem);
  if (!text) throw Error("U.readXml: " + problem.message());
  return firstElementOf(*text);
}

void U::writeXml(const Xml& node, std::string_view path, bool dataWrapper, bool header) {
  const std::string target = gamePath(path, "U.writeXml");
  std::string out;
  if (header) out += "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
  if (dataWrapper) out += "<data>\n";
  if (node.valid()) out += node.print();
  if (dataWrapper) out += "</data>";
  platform::FileProblem problem;
  if (!platform::FileSystem::writeText(target, out, &problem)) throw Error("U.writeXml: " + problem.message());
}

Xml U::copyXml(const Xml& node) {
  if (!node.valid()) return Xml();
  return firstElementOf(node.print());
}

std::string U::formatXml(const Xml& node) {
  static constexpr std::string_view kSplit = "___SPLITHERE___";
  const std::string text = node.valid() ? node.print() : std::string();
  // Every ">" that reaches the next "<" without a backquote on the way
  // becomes ">" + split mark + "<" (leftmost matches first, as a global
  // regular-expression replacement of >[^<`]*< would).
  std::string marked;
  size_t at = 0;
  for (size_t open = text.find('>'); open != std::string::npos; open = text.find('>', at)) {
    const size_t stop = text.find_first_of("<`", open + 1);
    if (stop != std::string::npos && text[stop] == '<') {
      marked.append(text, at, open - at).append(">").append(kSplit).append("<");
      at = stop + 1;
    } else {
      marked.append(text, at, open + 1 - at);
      at = open + 1;
    }
  }
  marked.append(text, at, std::string::npos);

  std::string out;
  int depth = 0;
  for (const std::string& part : u_detail::split(marked, kSplit)) {
    for (int i = 0; i < depth; ++i) out += '\t';
    if (part.size() >= 2 && part[0] == '<' && part[1] == '/') {
      if (!out.empty()) out.pop_back();
      --depth;
    } else if (part.size() >= 2 && part.back() == '>' && part[part.size() - 2] != '/' &&
               part[part.size() - 2] != '-') {
      ++depth;
    }
    out += part;
    out += '\n';
  }
  return out;
}

Xml U::unparentXML(const Xml& node) {
  if (!node.valid()) return Xml();
  Xml parent = node.parent();
  if (!parent.valid() || parent.kind() == Xml::Kind::Document) return node;
  Xml detached = node.deepCopy();
  parent.removeChild(node);
  return detached;
}
