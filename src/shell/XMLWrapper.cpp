/*
 * Keeps XML documents as a tree of shared nodes and gives callers light handles to nodes, node
 * lists and whole documents. Loading drives a stream reader that builds the tree under a document
 * node; saving walks the tree back into text and writes it as UTF-8. Searches split a small path
 * language into steps and apply them one after another to a growing or shrinking set of nodes.
 * Handles to the same node share it, so a change made through one shows in the others. Failures
 * come back as false, E_FAIL or an empty handle.
 */
#include "shell/XMLWrapper.h"

#include "platform/SaveFileCommit.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <unordered_set>

namespace XML {
namespace detail {

using NodePtr = std::shared_ptr<Node>;

// Ownership runs downwards only: a node holds its children and attributes strongly, and its parent
// and document weakly. Strong links upwards would form cycles that are never freed.
struct Node : std::enable_shared_from_this<Node> {
  NodeType type = NODE_ELEMENT;
  QString name;   // element, attribute, processing-instruction target, entity name
  QString value;  // text, attribute value, instruction data, comment, document type declaration
  std::weak_ptr<Node> parent;
  // Empty for the document node itself, so code that looks for the document must test the node's
  // type as well.
  std::weak_ptr<Node> document;
  std::vector<NodePtr> children;
  // Kept apart from the children although their parent link is set too; code that goes from a node
  // to its siblings must therefore look at the type first.
  std::vector<NodePtr> attributes;
  QString url;  // documents only: the file they were loaded from

  bool TakesChildren() const { return type == NODE_ELEMENT || type == NODE_DOCUMENT; }
  NodePtr DocumentElement() const {
    for (const NodePtr& child : children)
      if (child->type == NODE_ELEMENT) return child;
    return nullptr;
  }
};

// A snapshot of a search result. It holds its nodes strongly, so a node removed from the tree
// later stays in the list. The walk index is the position of Start and Next.
struct NodeList {
  std::vector<NodePtr> nodes;
  std::size_t walk = 0;
};

}  // namespace detail

namespace {

using detail::Node;
using detail::NodePtr;

// The new node knows its document but has no parent and is not in the tree until the caller links
// it.
NodePtr MakeNode(NodeType type, const QString& name, const NodePtr& document) {
  auto node = std::make_shared<Node>();
  node->type = type;
  node->name = name;
  node->document = document;
  return node;
}

bool IsNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char(':'); }

bool IsNameChar(QChar c) {
  return IsNameStart(c) || c.isDigit() || c.isMark() || c == QLatin1Char('-') || c == QLatin1Char('.') ||
         c == QChar(0xB7);
}

// Serialize writes names without escaping, so this check is what keeps a name given by a caller
// from breaking the markup. "a:b" passes, "1a" and "a b" do not. The test goes by UTF-16 units, so
// a letter stored as a surrogate pair is refused.
bool IsValidName(const QString& name) {
  if (name.isEmpty() || !IsNameStart(name.front())) return false;
  return std::all_of(name.begin(), name.end(), IsNameChar);
}

// Characters XML 1.0 cannot carry at all; writing them would make the file unreadable.
bool IsXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Readers turn a bare carriage return into a line feed, and line feeds and tabs inside attributes
// into blanks, so these are written as character references to survive a round trip. Escaping ">"
// keeps "]]>" out of plain text. Going by whole code points lets IsXmlChar judge surrogate pairs
// correctly; characters it refuses are dropped.
QString Escape(const QString& text, bool inAttribute) {
  QString out;
  out.reserve(text.size() + 8);
  for (char32_t c : text.toUcs4()) {
    switch (c) {
      case '&': out += QLatin1String("&amp;"); continue;
      case '<': out += QLatin1String("&lt;"); continue;
      case '>': out += QLatin1String("&gt;"); continue;
      case '\r': out += QLatin1String("&#13;"); continue;
      case '"':
        if (inAttribute) { out += QLatin1String("&quot;"); continue; }
        break;
      case '\n':
        if (inAttribute) { out += QLatin1String("&#10;"); continue; }
        break;
      case '\t':
        if (inAttribute) { out += QLatin1String("&#9;"); continue; }
        break;
      default: break;
    }
    if (IsXmlChar(c)) out += QString::fromUcs4(&c, 1);
  }
  return out;
}

void Serialize(const Node& node, QString& out, bool forFile);

void SerializeChildren(const Node& node, QString& out, bool forFile) {
  for (const NodePtr& child : node.children) Serialize(*child, out, forFile);
}

// Save always writes UTF-8 bytes, so an encoding named in the loaded declaration must be replaced
// or readers would decode the file wrongly. The \1 demands the same kind of quote at both ends. A
// declaration without an encoding stays as it is, since UTF-8 is then the default.
QString DeclarationForFile(const QString& data) {
  static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*([\"'])[^\"']*\\1"));
  QString fixed = data;
  fixed.replace(encoding, QStringLiteral("encoding=\"UTF-8\""));
  return fixed;
}

// Writes the node and everything below it without adding line breaks or indentation. forFile
// matters only for the XML declaration and is handed down unchanged.
void Serialize(const Node& node, QString& out, bool forFile) {
  switch (node.type) {
    case NODE_DOCUMENT: SerializeChildren(node, out, forFile); return;
    case NODE_ELEMENT:
      out += QLatin1Char('<') + node.name;
      for (const NodePtr& attribute : node.attributes)
        out += QLatin1Char(' ') + attribute->name + QLatin1String("=\"") + Escape(attribute->value, true) +
               QLatin1Char('"');
      if (node.children.empty()) {
        out += QLatin1String("/>");
        return;
      }
      out += QLatin1Char('>');
      SerializeChildren(node, out, forFile);
      out += QLatin1String("</") + node.name + QLatin1Char('>');
      return;
    case NODE_ATTRIBUTE: out += node.name + QLatin1String("=\"") + Escape(node.value, true) + QLatin1Char('"'); return;
    case NODE_TEXT: out += Escape(node.value, false); return;
    // A CDATA section cannot contain its own end mark, so the mark is split over two sections:
    // "a]]>b" becomes "<![CDATA[a]]]]><![CDATA[>b]]>". Read back, this gives two nodes whose
    // joined text is the same.
    case NODE_CDATA_SECTION: {
      QString data = node.value;
      data.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
      out += QLatin1String("<![CDATA[") + data + QLatin1String("]]>");
      return;
    }
    case NODE_ENTITY_REFERENCE: out += QLatin1Char('&') + node.name + QLatin1Char(';'); return;
    case NODE_PROCESSING_INSTRUCTION: {
      const bool declaration = node.name.compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
      const QString data = forFile && declaration ? DeclarationForFile(node.value) : node.value;
      out += QLatin1String("<?") + node.name + (data.isEmpty() ? QString() : QLatin1Char(' ') + data) +
             QLatin1String("?>");
      return;
    }
    case NODE_COMMENT: out += QLatin1String("<!--") + node.value + QLatin1String("-->"); return;
    // The value holds the whole declaration as the reader delivered it, so it is written without
    // any markup around it.
    case NODE_DOCUMENT_TYPE: out += node.value; return;
  }
}

// Joins text in document order and skips comments, instructions and entity references:
// "<a>x<b>y</b>z</a>" gives "xyz".
void CollectText(const Node& node, QString& out) {
  for (const NodePtr& child : node.children) {
    if (child->type == NODE_TEXT || child->type == NODE_CDATA_SECTION) out += child->value;
    else if (child->type == NODE_ELEMENT) CollectText(*child, out);
  }
}

// Sets both directions of the link but checks nothing. The child must not have a parent yet, and
// callers adding nodes on request ask CanAppend first.
void Attach(const NodePtr& parent, const NodePtr& child) {
  child->parent = parent;
  parent->children.push_back(child);
}

void Detach(const NodePtr& child) {
  if (NodePtr parent = child->parent.lock()) {
    // Attributes and children live in separate lists, so the node's type decides where to look for
    // it.
    auto& siblings = child->type == NODE_ATTRIBUTE ? parent->attributes : parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
  }
  child->parent.reset();
}

// The copy belongs to the given document but has no parent, so the caller decides where it goes.
// Attributes are linked by hand because Attach would put them among the children.
NodePtr DeepCopy(const Node& source, const NodePtr& document) {
  NodePtr copy = MakeNode(source.type, source.name, document);
  copy->value = source.value;
  for (const NodePtr& attribute : source.attributes) {
    NodePtr attributeCopy = DeepCopy(*attribute, document);
    attributeCopy->parent = copy;
    copy->attributes.push_back(attributeCopy);
  }
  for (const NodePtr& child : source.children) Attach(copy, DeepCopy(*child, document));
  return copy;
}

// Whether `child` may go below `parent`; a document holds one element only.
bool CanAppend(const Node& parent, const Node& child) {
  if (!parent.TakesChildren()) return false;
  // Text, CDATA and entity references need an element around them. Attributes, documents and
  // document type declarations fall to the default and are refused everywhere.
  switch (child.type) {
    case NODE_ELEMENT: return parent.type == NODE_ELEMENT || !parent.DocumentElement();
    case NODE_PROCESSING_INSTRUCTION:
    case NODE_COMMENT: return true;
    case NODE_TEXT:
    case NODE_CDATA_SECTION:
    case NODE_ENTITY_REFERENCE: return parent.type == NODE_ELEMENT;
    default: return false;
  }
}

// ---- reading ------------------------------------------------------------------------------------------------------

QString DeclarationData(const QXmlStreamReader& reader) {
  // Puts the declaration together again from what the reader parsed, so the original spacing and
  // quotes are not kept. Only standalone="yes" is written; a "no" is left out.
  QString data = QStringLiteral("version=\"%1\"").arg(reader.documentVersion());
  if (!reader.documentEncoding().isEmpty())
    data += QStringLiteral(" encoding=\"%1\"").arg(reader.documentEncoding());
  if (reader.isStandaloneDocument()) data += QLatin1String(" standalone=\"yes\"");
  return data;
}

// Only plain text is merged, and only with a text node directly before it. A CDATA section gets
// its own node so that it is written back as CDATA, and in "a<!--c-->b" the comment keeps two text
// nodes apart.
void AppendText(const NodePtr& parent, NodeType type, const QString& text, const NodePtr& document) {
  if (type == NODE_TEXT && !parent->children.empty() && parent->children.back()->type == NODE_TEXT) {
    parent->children.back()->value += text;  // the reader splits text around entity references
    return;
  }
  NodePtr node = MakeNode(type, QString(), document);
  node->value = text;
  Attach(parent, node);
}

// Moves the caller's current node down to the new element, so that what follows is attached inside
// it; Parse moves it up again at the end tag.
void ReadStartElement(QXmlStreamReader& reader, NodePtr& current, const NodePtr& document) {
  NodePtr element = MakeNode(NODE_ELEMENT, reader.qualifiedName().toString(), document);
  for (const QXmlStreamAttribute& attribute : reader.attributes()) {
    NodePtr node = MakeNode(NODE_ATTRIBUTE, attribute.qualifiedName().toString(), document);
    node->value = attribute.value().toString();
    node->parent = element;
    element->attributes.push_back(node);
  }
  Attach(current, element);
  current = element;
}

// Walking, copying, writing and freeing the tree recurse once per level: a file of a few hundred kilobytes nested
// 100 000 deep overflowed the stack. No document of ours comes near this depth.
constexpr int MaxDepth = 256;

// Namespace processing stays off so that names and namespace declarations are kept exactly as written.
bool Parse(QXmlStreamReader& reader, const NodePtr& document) {
  reader.setNamespaceProcessing(false);
  // The node that receives whatever is read next. It starts at the document and is back there once
  // the root element has closed.
  NodePtr current = document;
  int depth = 0;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartDocument:
        // The version is empty when the input has no declaration; no node is made then, so saving
        // does not add one.
        if (!reader.documentVersion().isEmpty()) {
          NodePtr declaration = MakeNode(NODE_PROCESSING_INSTRUCTION, QStringLiteral("xml"), document);
          declaration->value = DeclarationData(reader);
          Attach(document, declaration);
        }
        break;
      case QXmlStreamReader::DTD: {
        NodePtr doctype = MakeNode(NODE_DOCUMENT_TYPE, QString(), document);
        doctype->value = reader.text().toString();
        Attach(document, doctype);
        break;
      }
      case QXmlStreamReader::StartElement:
        // Checked before the element is made: the root counts as 1, so level 256 is accepted and
        // level 257 ends the parse.
        if (++depth > MaxDepth) return false;
        ReadStartElement(reader, current, document);
        break;
      case QXmlStreamReader::EndElement:
        --depth;
        current = current->parent.lock();
        break;
      case QXmlStreamReader::Characters:
        // Text made only of whitespace is dropped, so indentation between elements does not become
        // nodes and is gone after saving. Whitespace inside CDATA is kept.
        if (reader.isCDATA()) AppendText(current, NODE_CDATA_SECTION, reader.text().toString(), document);
        else if (!reader.isWhitespace() && current != document)
          AppendText(current, NODE_TEXT, reader.text().toString(), document);
        break;
      case QXmlStreamReader::Comment: {
        NodePtr comment = MakeNode(NODE_COMMENT, QString(), document);
        comment->value = reader.text().toString();
        Attach(current, comment);
        break;
      }
      case QXmlStreamReader::ProcessingInstruction: {
        NodePtr instruction =
            MakeNode(NODE_PROCESSING_INSTRUCTION, reader.processingInstructionTarget().toString(), document);
        instruction->value = reader.processingInstructionData().toString();
        Attach(current, instruction);
        break;
      }
      case QXmlStreamReader::EntityReference:
        // Only entities declared inside the document are expanded; nothing is fetched from outside.
        if (!reader.text().isEmpty()) AppendText(current, NODE_TEXT, reader.text().toString(), document);
        break;
      default: break;
    }
    if (!current) return false;
  }
  // A reading error also ends the loop, so it has to be asked for here; input that breaks off in
  // the middle is reported this way.
  return !reader.hasError() && document->DocumentElement();
}

// ---- selection ----------------------------------------------------------------------------------------------------

struct Step {
  bool descendants = false;  // reached through "//"
  QString test;
};

// Cuts the pattern at its slashes: "//a/b" is absolute with the steps "a" (descendants) and "b",
// while "a//b" is relative and its second step searches descendants. An empty step makes the
// pattern invalid, so "/", "a/" and "a///b" return false.
bool SplitPattern(const QString& pattern, bool& absolute, std::vector<Step>& steps) {
  QString rest = pattern.trimmed();
  absolute = rest.startsWith(QLatin1Char('/'));
  bool descendants = false;
  if (rest.startsWith(QLatin1String("//"))) {
    descendants = true;
    rest = rest.mid(2);
  } else if (absolute) {
    rest = rest.mid(1);
  }
  while (true) {
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    // Without a further slash the index is -1, and left(-1) returns the whole rest, which is the
    // last step.
    const QString test = rest.left(slash).trimmed();
    if (test.isEmpty()) return false;
    steps.push_back({descendants, test});
    if (slash < 0) return true;
    descendants = rest.mid(slash).startsWith(QLatin1String("//"));
    rest = rest.mid(slash + (descendants ? 2 : 1));
  }
}

// Predicates such as "a[1]" fail here because brackets are not name characters. "@*" needs its own
// entry since "*" is not a name either.
bool IsSupportedTest(const QString& test) {
  static const QStringList kinds{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("*"),
                                 QStringLiteral("text()"), QStringLiteral("node()"), QStringLiteral("comment()"),
                                 QStringLiteral("@*")};
  if (kinds.contains(test)) return true;
  return IsValidName(test.startsWith(QLatin1Char('@')) ? test.mid(1) : test);
}

// Names are compared as written, prefix included: "svg:rect" is found by that name and not by
// "rect". The steps ".", ".." and those with "@" never get here, as ApplyStep handles them itself.
bool Matches(const Node& node, const QString& test) {
  if (test == QLatin1String("node()")) return true;
  if (test == QLatin1String("text()")) return node.type == NODE_TEXT || node.type == NODE_CDATA_SECTION;
  if (test == QLatin1String("comment()")) return node.type == NODE_COMMENT;
  if (node.type != NODE_ELEMENT) return false;
  return test == QLatin1String("*") || node.name == test;
}

// Keeps the first occurrence of each node and ignores null, which is what ".." yields for a node
// without a parent.
void AddUnique(std::vector<NodePtr>& out, std::unordered_set<const Node*>& seen, const NodePtr& node) {
  if (node && seen.insert(node.get()).second) out.push_back(node);
}

void SelfAndDescendants(const NodePtr& node, std::vector<NodePtr>& out) {
  out.push_back(node);
  for (const NodePtr& child : node->children) SelfAndDescendants(child, out);
}

std::vector<NodePtr> ApplyStep(const std::vector<NodePtr>& context, const Step& step) {
  std::vector<NodePtr> sources;
  for (const NodePtr& node : context) {
    // The starting node is itself a source. The test then looks at each source's children, so
    // "//a" finds direct children as well as deeper ones.
    if (step.descendants) SelfAndDescendants(node, sources);
    else sources.push_back(node);
  }
  std::vector<NodePtr> out;
  // Several sources can lead to the same node: with two "b" in one parent, "b/.." must return that
  // parent once. Results are grouped by source, in child order within each.
  std::unordered_set<const Node*> seen;
  for (const NodePtr& node : sources) {
    if (step.test == QLatin1String(".")) {
      AddUnique(out, seen, node);
    } else if (step.test == QLatin1String("..")) {
      AddUnique(out, seen, node->parent.lock());
    } else if (step.test.startsWith(QLatin1Char('@'))) {
      const QString name = step.test.mid(1);
      for (const NodePtr& attribute : node->attributes)
        if (name == QLatin1String("*") || attribute->name == name) AddUnique(out, seen, attribute);
    } else {
      for (const NodePtr& child : node->children)
        if (Matches(*child, step.test)) AddUnique(out, seen, child);
    }
  }
  return out;
}

// A malformed or unsupported pattern gives an empty result, which callers cannot tell from a
// pattern that matched nothing.
std::vector<NodePtr> Select(const NodePtr& context, const QString& pattern) {
  bool absolute = false;
  std::vector<Step> steps;
  if (!SplitPattern(pattern, absolute, steps)) return {};
  if (!std::all_of(steps.begin(), steps.end(), [](const Step& step) { return IsSupportedTest(step.test); }))
    return {};
  NodePtr start = context;
  if (absolute) {
    // An absolute pattern starts at the document even when the context node is detached from the
    // tree. A document has no document link, so it stands in for itself.
    start = context->document.lock();
    if (!start && context->type == NODE_DOCUMENT) start = context;
    if (!start) return {};
  }
  std::vector<NodePtr> current{start};
  for (const Step& step : steps) current = ApplyStep(current, step);
  return current;
}

// Booleans are written as "True" and "False". Floating-point numbers get the fewest digits that
// read back to the same double, with a point and no exponent, whatever the user's locale.
QString VariantToText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    default: return value.toString();
  }
}

}  // namespace

// ---- XMLNodeWrapper -----------------------------------------------------------------------------------------------

XMLNodeWrapper::XMLNodeWrapper(std::shared_ptr<detail::Node> node) : m_node(std::move(node)) {
  // The handle holds the document as well as the node. Nodes point upwards only weakly, so without
  // this the tree could vanish around a node that is still in use.
  if (m_node) m_document = m_node->type == NODE_DOCUMENT ? m_node : m_node->document.lock();
}

int XMLNodeWrapper::GetNodeType() const { return m_node ? int(m_node->type) : 0; }

int XMLNodeWrapper::GetNodesCount() const { return m_node ? int(m_node->children.size()) : 0; }

XMLNodeWrapper XMLNodeWrapper::GetNode(const QString& pattern) const {
  if (!m_node) return {};
  const std::vector<NodePtr> selected = Select(m_node, pattern);
  return selected.empty() ? XMLNodeWrapper() : XMLNodeWrapper(selected.front());
}

XMLNodeWrapper XMLNodeWrapper::GetNode(int index) const {
  if (!m_node || index < 0 || std::size_t(index) >= m_node->children.size()) return {};
  return XMLNodeWrapper(m_node->children[std::size_t(index)]);
}

XMLNodeWrapper XMLNodeWrapper::FindNode(const QString& pattern) const { return GetNode(pattern); }

// An empty handle gives a list without storage, on which Start fails; a search without matches
// gives a real list of length 0, on which Start succeeds.
XMLNodeListWrapper XMLNodeWrapper::FindNodes(const QString& pattern) const {
  if (!m_node) return {};
  auto list = std::make_shared<detail::NodeList>();
  list->nodes = Select(m_node, pattern);
  return XMLNodeListWrapper(list);
}

// The root element's parent is the document and an attribute's parent is its element. A detached
// node and the document itself give an empty handle.
XMLNodeWrapper XMLNodeWrapper::GetParent() const {
  return m_node ? XMLNodeWrapper(m_node->parent.lock()) : XMLNodeWrapper();
}

XMLNodeWrapper XMLNodeWrapper::GetPreviousSibling() const {
  NodePtr parent = m_node ? m_node->parent.lock() : nullptr;
  // An attribute has a parent but is not among its children, so it has no siblings here.
  if (!parent || m_node->type == NODE_ATTRIBUTE) return {};
  const auto found = std::find(parent->children.begin(), parent->children.end(), m_node);
  if (found == parent->children.begin() || found == parent->children.end()) return {};
  return XMLNodeWrapper(*(found - 1));
}

XMLNodeWrapper XMLNodeWrapper::GetNextSibling() const {
  NodePtr parent = m_node ? m_node->parent.lock() : nullptr;
  if (!parent || m_node->type == NODE_ATTRIBUTE) return {};
  const auto found = std::find(parent->children.begin(), parent->children.end(), m_node);
  if (found == parent->children.end() || found + 1 == parent->children.end()) return {};
  return XMLNodeWrapper(*(found + 1));
}

bool XMLNodeWrapper::GetName(QString& name) const {
  if (!m_node) return false;
  switch (m_node->type) {
    case NODE_ELEMENT:
    // Strips the prefix: in "svg:rect" the colon is at 3, so the name starts at 4. Without a colon
    // the index is -1 and the name is kept from position 0. Searches and attribute access use the
    // full name instead.
    case NODE_ATTRIBUTE: name = m_node->name.mid(m_node->name.lastIndexOf(QLatin1Char(':')) + 1); break;
    case NODE_PROCESSING_INSTRUCTION:
    case NODE_ENTITY_REFERENCE: name = m_node->name; break;
    case NODE_TEXT: name = QStringLiteral("#text"); break;
    case NODE_CDATA_SECTION: name = QStringLiteral("#cdata-section"); break;
    case NODE_COMMENT: name = QStringLiteral("#comment"); break;
    case NODE_DOCUMENT: name = QStringLiteral("#document"); break;
    case NODE_DOCUMENT_TYPE: name = QStringLiteral("#doctype"); break;
  }
  return true;
}

// Here the declaration keeps its stored encoding, unlike in Save, because the result is a string
// and not encoded bytes.
bool XMLNodeWrapper::GetXML(QString& xml) const {
  if (!m_node) return false;
  QString out;
  Serialize(*m_node, out, false);
  xml = out;
  return true;
}

bool XMLNodeWrapper::GetText(QString& text) const {
  if (!m_node) return false;
  if (m_node->TakesChildren()) {
    QString out;
    CollectText(*m_node, out);
    text = out;
  } else {
    text = m_node->value;
  }
  return true;
}

// On an element this replaces all children, nested elements included, and leaves the attributes
// alone. Other accepted types just take the new value.
bool XMLNodeWrapper::SetText(const QString& text) {
  if (!m_node || m_node->type == NODE_DOCUMENT || m_node->type == NODE_ENTITY_REFERENCE ||
      m_node->type == NODE_DOCUMENT_TYPE)
    return false;
  if (m_node->type != NODE_ELEMENT) {
    m_node->value = text;
    return true;
  }
  // Other handles may still hold these children; without the reset they would go on naming this
  // element as their parent.
  for (const NodePtr& child : m_node->children) child->parent.reset();
  m_node->children.clear();
  // Empty text adds no node, so the element is written in its short form "<a/>".
  if (!text.isEmpty()) AppendText(m_node, NODE_TEXT, text, m_node->document.lock());
  return true;
}

XMLNodeWrapper XMLNodeWrapper::AppendNode(const QString& name) {
  if (!m_node || !m_document || !m_node->TakesChildren() || !IsValidName(name)) return {};
  NodePtr element = MakeNode(NODE_ELEMENT, name, m_document);
  // Refuses a second root element when this handle is a document.
  if (!CanAppend(*m_node, *element)) return {};
  Attach(m_node, element);
  return XMLNodeWrapper(element);
}

// Appends a copy and returns a handle to it; the source stays where it is, and later changes to it
// do not reach the copy. The copy is complete before it is attached, so even appending a node to
// itself or to one of its descendants comes to an end.
XMLNodeWrapper XMLNodeWrapper::AppendNode(const XMLNodeWrapper& node) {
  if (!m_node || !node.m_node || !CanAppend(*m_node, *node.m_node)) return {};
  NodePtr copy = DeepCopy(*node.m_node, m_document);
  Attach(m_node, copy);
  return XMLNodeWrapper(copy);
}

// Only a direct child is accepted. The returned handle keeps the detached node alive, so it can
// still be read or passed to AppendNode.
XMLNodeWrapper XMLNodeWrapper::RemoveNode(const XMLNodeWrapper& child) {
  if (!m_node || !child.m_node || child.m_node->type == NODE_ATTRIBUTE || child.m_node->parent.lock() != m_node)
    return {};
  Detach(child.m_node);
  return child;
}

// The pattern may select attributes too. Documents are skipped because "." or ".." can select one,
// and it has no parent to be taken from.
void XMLNodeWrapper::RemoveNodes(const QString& pattern) {
  if (!m_node) return;
  // Every selected node is taken from the list made before the first removal.
  for (const NodePtr& node : Select(m_node, pattern))
    if (node->type != NODE_DOCUMENT) Detach(node);
}

int XMLNodeWrapper::GetAttributesCount() const { return m_node ? int(m_node->attributes.size()) : 0; }

bool XMLNodeWrapper::GetAttributeName(int index, QString& name) const {
  // GetAttributesCount is 0 for an empty handle, so this range test also guards the use of m_node
  // below.
  if (index < 0 || index >= GetAttributesCount()) return false;
  name = m_node->attributes[std::size_t(index)]->name;
  return true;
}

bool XMLNodeWrapper::GetAttributeValue(int index, QString& value) const {
  if (index < 0 || index >= GetAttributesCount()) return false;
  value = m_node->attributes[std::size_t(index)]->value;
  return true;
}

bool XMLNodeWrapper::GetAttributeValue(int index, QVariant& value) const {
  QString text;
  if (!GetAttributeValue(index, text)) return false;
  value = text;
  return true;
}

// Returns 1 when the attribute exists and 0 otherwise; value is always set, to the default if need
// be.
int XMLNodeWrapper::GetAttributeValue(const QString& name, QString& value, const QString& defaultValue) const {
  if (m_node && m_node->type == NODE_ELEMENT) {
    for (const NodePtr& attribute : m_node->attributes)
      if (attribute->name == name) {
        value = attribute->value;
        return 1;
      }
  }
  value = defaultValue;
  return 0;
}

// Unlike the overload with a default, this returns true for a missing attribute as well and marks
// it by an invalid QVariant. False means that the handle is not an element.
bool XMLNodeWrapper::GetAttributeValue(const QString& name, QVariant& value) const {
  if (!m_node || m_node->type != NODE_ELEMENT) return false;
  QString text;
  value = GetAttributeValue(name, text, QString()) ? QVariant(text) : QVariant();
  return true;
}

// An existing attribute keeps its place and only changes its value; a new one goes to the end, so
// the written order stays stable.
bool XMLNodeWrapper::SetAttributeValue(const QString& name, const QVariant& value) {
  if (!m_node || m_node->type != NODE_ELEMENT || !IsValidName(name)) return false;
  const QString text = VariantToText(value);
  for (const NodePtr& attribute : m_node->attributes)
    if (attribute->name == name) {
      attribute->value = text;
      return true;
    }
  NodePtr attribute = MakeNode(NODE_ATTRIBUTE, name, m_document);
  attribute->value = text;
  attribute->parent = m_node;
  m_node->attributes.push_back(attribute);
  return true;
}

bool XMLNodeWrapper::SetAttributeValue(const QString& name, int value) { return SetAttributeValue(name, QVariant(value)); }

bool XMLNodeWrapper::SetAttributeValue(const QString& name, double value) {
  return SetAttributeValue(name, QVariant(value));
}

bool XMLNodeWrapper::SetAttributeValue(const QString& name, bool value) {
  return SetAttributeValue(name, QVariant(value));
}

bool XMLNodeWrapper::SetAttributeValue(const QString& name, const QString& value) {
  return SetAttributeValue(name, QVariant(value));
}

// Without this overload a string literal would pick the bool one, since a pointer converts to bool
// before it converts to QString. The bytes are read as UTF-8.
bool XMLNodeWrapper::SetAttributeValue(const QString& name, const char* value) {
  return SetAttributeValue(name, QVariant(QString::fromUtf8(value)));
}

void XMLNodeWrapper::RemoveAttribute(int index) {
  if (index < 0 || index >= GetAttributesCount()) return;
  Detach(m_node->attributes[std::size_t(index)]);
}

void XMLNodeWrapper::RemoveAllAttributes() {
  if (!m_node) return;
  // Handles elsewhere may still hold these attributes, so their link to the element is cut before
  // the list lets them go.
  for (const NodePtr& attribute : m_node->attributes) attribute->parent.reset();
  m_node->attributes.clear();
}

// ---- XMLNodeListWrapper -------------------------------------------------------------------------------------------

XMLNodeListWrapper::XMLNodeListWrapper(std::shared_ptr<detail::NodeList> list) : m_list(std::move(list)) {}

int XMLNodeListWrapper::GetCount() const { return m_list ? int(m_list->nodes.size()) : 0; }

XMLNodeWrapper XMLNodeListWrapper::GetNode(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  return XMLNodeWrapper(m_list->nodes[std::size_t(index)]);
}

bool XMLNodeListWrapper::Start() {
  if (!m_list) return false;
  m_list->walk = 0;
  return true;
}

// Returns an empty handle at the end and on each further call until Start. A new list already
// stands at its first node, so Start is needed only to walk it again.
XMLNodeWrapper XMLNodeListWrapper::Next() {
  if (!m_list || m_list->walk >= m_list->nodes.size()) return {};
  return XMLNodeWrapper(m_list->nodes[m_list->walk++]);
}

// ---- XMLDocumentWrapper -------------------------------------------------------------------------------------------

XMLDocumentWrapper::XMLDocumentWrapper() : m_document(MakeNode(NODE_DOCUMENT, QString(), nullptr)) {}

// Makes a handle without a document: its methods then fail or return empty handles, and nothing
// can be loaded into it.
XMLDocumentWrapper::XMLDocumentWrapper(std::nullptr_t) {}

namespace {

// Removes everything below the document, the declaration and comments included, but keeps its url.
void Reset(Node& document) {
  for (const NodePtr& child : document.children) child->parent.reset();
  document.children.clear();
}

// The old content goes before parsing, and a half-built tree goes after a failure, so a failed
// load leaves an empty document and not the previous one.
bool ParseInto(const NodePtr& document, QXmlStreamReader& reader) {
  Reset(*document);
  if (Parse(reader, document)) return true;
  Reset(*document);
  return false;
}

}  // namespace

bool XMLDocumentWrapper::Load(const QString& path) {
  if (!m_document) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Reset(*m_document);
    return false;
  }
  QXmlStreamReader reader(&file);
  if (!ParseInto(m_document, reader)) return false;
  // Set only after success, so a failed load keeps the earlier path. LoadXML does not touch it,
  // and Save without a path then writes to the file loaded last.
  m_document->url = path;
  return true;
}

bool XMLDocumentWrapper::LoadXML(const QString& text) {
  if (!m_document) return false;
  // A null string counts as a request to clear and succeeds; an empty but non-null one is parsed
  // and fails for want of a root element.
  if (text.isNull()) {
    Clear();
    return true;
  }
  QXmlStreamReader reader(text);
  return ParseInto(m_document, reader);
}

bool XMLDocumentWrapper::Save(const QString& path) {
  if (!m_document) return false;
  const QString target = path.isEmpty() ? m_document->url : path;
  // A document without an element would make a file that no reader accepts.
  if (target.isEmpty() || !m_document->DocumentElement()) return false;
  QString text;
  // The true must go together with toUtf8 below: it makes the declaration name the encoding really
  // written.
  Serialize(*m_document, text, true);
  return WriteFileAtomically(target, text.toUtf8());
}

bool XMLDocumentWrapper::GetXML(QString& xml) const {
  if (!m_document) return false;
  QString out;
  Serialize(*m_document, out, false);
  xml = out;
  return true;
}

void XMLDocumentWrapper::Clear() {
  if (!m_document) return;
  // Only the root element goes; the declaration, comments and document type stay for the next
  // root.
  if (NodePtr root = m_document->DocumentElement()) Detach(root);
}

XMLNodeWrapper XMLDocumentWrapper::GetRootNode() const {
  return m_document ? XMLNodeWrapper(m_document->DocumentElement()) : XMLNodeWrapper();
}

XMLNodeWrapper XMLDocumentWrapper::AppendNode(const QString& name) {
  if (!m_document) return {};
  return XMLNodeWrapper(m_document).AppendNode(name);
}

// The element belongs to this document but is not in its tree. AppendNode inserts a copy, so later
// changes must go through the handle that AppendNode returns.
XMLNodeWrapper XMLDocumentWrapper::CreateNode(const QString& name) {
  if (!m_document || !IsValidName(name)) return {};
  return XMLNodeWrapper(MakeNode(NODE_ELEMENT, name, m_document));
}

std::int32_t XMLDocumentWrapper::CreateProcessingInstruction(const QString& target, const QString& data) {
  // A "?>" in the data would end the instruction early and turn the rest into stray text.
  if (!m_document || !IsValidName(target) || data.contains(QLatin1String("?>"))) return E_FAIL;
  // The declaration is only valid as the very first node.
  const bool declaration = target.compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
  // The declaration must therefore be created before the root element or anything else; other
  // instructions are added after whatever is already there.
  if (declaration && !m_document->children.empty()) return E_FAIL;
  NodePtr instruction = MakeNode(NODE_PROCESSING_INSTRUCTION, target, m_document);
  instruction->value = data;
  Attach(m_document, instruction);
  return S_OK;
}

}  // namespace XML
