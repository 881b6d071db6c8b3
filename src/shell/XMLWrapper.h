#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

// Every XML file and text of the program is read and written through these wrappers. They are value types that
// share the object they hold: copying a wrapper shares it, and a node keeps its document alive. A wrapper can be
// empty; every operation on an empty wrapper answers false, 0 or another empty wrapper. No operation throws: a
// missing file, malformed XML or a bad name gives false, an empty wrapper or the caller's default. A document nested
// more than 256 elements deep is refused as malformed.
//
// The document keeps attributes in the order they were read or set, and saves exactly what it holds (no
// declaration and no indentation of its own). Whitespace-only text between elements is dropped on reading.
// External entities are never fetched.
//
// Selection patterns understand the subset the program needs: element names ("Parameters"), "*", ".", "..",
// "@name", "@*", "text()", "node()", "comment()", steps joined by "/", a leading "/" for the document and "//"
// for any depth. Anything else selects nothing.
namespace XML {

namespace detail {
struct Node;
struct NodeList;
}  // namespace detail

// Result codes of CreateProcessingInstruction.
inline constexpr std::int32_t S_OK = 0;
inline constexpr std::int32_t E_FAIL = std::int32_t(0x80004005u);

// Node kinds as GetNodeType reports them.
enum NodeType {
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
};

class XMLNodeListWrapper;

class XMLNodeWrapper {
 public:
  XMLNodeWrapper() = default;
  virtual ~XMLNodeWrapper() = default;
  XMLNodeWrapper(const XMLNodeWrapper&) = default;
  XMLNodeWrapper& operator=(const XMLNodeWrapper&) = default;

  bool IsEmpty() const { return !m_node; }
  explicit operator bool() const { return !IsEmpty(); }
  // 0 for an empty wrapper.
  int GetNodeType() const;
  // Two wrappers of the same node.
  bool IsSameNode(const XMLNodeWrapper& other) const { return m_node && m_node == other.m_node; }

  // Child nodes of every kind (elements, texts, comments, ...).
  int GetNodesCount() const;
  XMLNodeWrapper GetNode(const QString& pattern) const;
  XMLNodeWrapper GetNode(int index) const;
  XMLNodeWrapper FindNode(const QString& pattern) const;
  XMLNodeListWrapper FindNodes(const QString& pattern) const;
  XMLNodeWrapper GetParent() const;
  XMLNodeWrapper GetPreviousSibling() const;
  XMLNodeWrapper GetNextSibling() const;

  // The name without a namespace prefix; "#text", "#comment" and the like for nodes without a name.
  bool GetName(QString& name) const;
  bool GetXML(QString& xml) const;
  // The text of the node and all its descendants joined.
  bool GetText(QString& text) const;
  bool SetText(const QString& text);

  // A new element as the last child; empty when the name is not a valid XML name or the node takes no children.
  XMLNodeWrapper AppendNode(const QString& name);
  // Appends a deep copy of the node and answers the copy.
  XMLNodeWrapper AppendNode(const XMLNodeWrapper& node);
  // Removes a direct child and answers it.
  XMLNodeWrapper RemoveNode(const XMLNodeWrapper& child);
  void RemoveNodes(const QString& pattern);

  int GetAttributesCount() const;
  bool GetAttributeName(int index, QString& name) const;
  bool GetAttributeValue(int index, QString& value) const;
  bool GetAttributeValue(int index, QVariant& value) const;
  // 1 and the attribute's text when the element has it; otherwise 0 and the default.
  int GetAttributeValue(const QString& name, QString& value, const QString& defaultValue) const;
  // True for an element, also when it lacks the attribute (the value is then null); false for other nodes.
  bool GetAttributeValue(const QString& name, QVariant& value) const;

  // Values become text: integers in decimal, doubles in their shortest exact decimal form with a full stop,
  // booleans as "True" or "False". False for a node that is not an element or a name that is not valid.
  bool SetAttributeValue(const QString& name, const QVariant& value);
  bool SetAttributeValue(const QString& name, int value);
  bool SetAttributeValue(const QString& name, double value);
  bool SetAttributeValue(const QString& name, bool value);
  bool SetAttributeValue(const QString& name, const QString& value);
  bool SetAttributeValue(const QString& name, const char* value);
  void RemoveAttribute(int index);
  void RemoveAllAttributes();

 private:
  friend class XMLDocumentWrapper;
  friend class XMLNodeListWrapper;
  explicit XMLNodeWrapper(std::shared_ptr<detail::Node> node);

  std::shared_ptr<detail::Node> m_node;
  std::shared_ptr<detail::Node> m_document;  // keeps the owner document alive while the node is held
};

class XMLNodeListWrapper {
 public:
  XMLNodeListWrapper() = default;
  virtual ~XMLNodeListWrapper() = default;
  XMLNodeListWrapper(const XMLNodeListWrapper&) = default;
  XMLNodeListWrapper& operator=(const XMLNodeListWrapper&) = default;

  bool IsEmpty() const { return !m_list; }
  int GetCount() const;
  XMLNodeWrapper GetNode(int index) const;
  // Restarts the walk that Next makes; copies of the wrapper share it.
  bool Start();
  XMLNodeWrapper Next();

 private:
  friend class XMLNodeWrapper;
  explicit XMLNodeListWrapper(std::shared_ptr<detail::NodeList> list);

  std::shared_ptr<detail::NodeList> m_list;
};

class XMLDocumentWrapper {
 public:
  // A new, empty document.
  XMLDocumentWrapper();
  // An empty wrapper that holds no document.
  explicit XMLDocumentWrapper(std::nullptr_t);
  virtual ~XMLDocumentWrapper() = default;
  XMLDocumentWrapper(const XMLDocumentWrapper&) = default;
  XMLDocumentWrapper& operator=(const XMLDocumentWrapper&) = default;

  bool IsEmpty() const { return !m_document; }

  // On failure the document is left empty.
  bool Load(const QString& path);
  // A null text clears the document and gives true; an empty or malformed one gives false.
  bool LoadXML(const QString& text);
  // Writes UTF-8, replacing the file atomically. An empty path saves to the file the document was last loaded from
  // successfully. A document without an element is not saved.
  bool Save(const QString& path = QString());
  bool GetXML(QString& xml) const;
  // Removes the document element; other top-level nodes stay.
  void Clear();
  XMLNodeWrapper GetRootNode() const;
  // The new document element; empty when the document already has one or the name is not valid.
  XMLNodeWrapper AppendNode(const QString& name);
  // An element that belongs to the document but is not placed in it.
  XMLNodeWrapper CreateNode(const QString& name);
  std::int32_t CreateProcessingInstruction(const QString& target, const QString& data);

 private:
  std::shared_ptr<detail::Node> m_document;
};

}  // namespace XML
