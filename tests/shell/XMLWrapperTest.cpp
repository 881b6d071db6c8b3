/*
 * Checks the XML wrappers for documents, nodes and node lists: loading, saving, selecting by
 * pattern and editing. Documents hand out node wrappers, and a selection that finds nothing gives
 * an empty wrapper whose calls fail quietly, so chained calls need no checks in between. Most
 * results are compared as serialised text through the Xml helpers, which also pins down the order
 * of attributes and nodes. Tests that need files keep them in their own temporary folder.
 */
#include "shell/XMLWrapper.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XML;

namespace {

QString Xml(const XMLDocumentWrapper& document) {
  QString text;
  document.GetXML(text);
  return text;
}

// GetXML leaves its output alone when the wrapper is empty, so the result is then an empty string.
QString Xml(const XMLNodeWrapper& node) {
  QString text;
  node.GetXML(text);
  return text;
}

QStringList Names(const XMLNodeListWrapper& list) {
  QStringList names;
  for (int i = 0; i < list.GetCount(); ++i) {
    // Declared inside the loop, so a node whose name cannot be read adds an empty entry instead of
    // repeating the previous name.
    QString name;
    list.GetNode(i).GetName(name);
    names.append(name);
  }
  return names;
}

// Writes raw bytes rather than going through the wrappers, so tests can prepare malformed files
// and other encodings.
bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(XMLWrapper, SettingsSurviveASaveAndLoadWithTheirAttributesInOrder) {
  QTemporaryDir folder;
  const QString path = folder.filePath("Settings.xml");
  // Holds everything that needs escaping or encoding. A line feed or tab in an attribute is the
  // hardest part: an XML parser turns it into a blank unless it was written as a character
  // reference.
  const QString awkward = QStringLiteral("a \"quoted\" <tag> & 'apos'\n\ttab Grüße 写真");
  {
    XMLDocumentWrapper document;
    XMLNodeWrapper root = document.AppendNode("Settings");
    XMLNodeWrapper view = root.AppendNode("LastView");
    // Deliberately not alphabetical: the order is part of some files' format.
    for (const char* name : {"zoom", "folder", "mode", "angle"}) ASSERT_TRUE(view.SetAttributeValue(name, 0));
    // The loop has fixed the order zoom, folder, mode, angle. Assigning again, here in another
    // order, must change the values but leave each attribute in its place.
    EXPECT_TRUE(view.SetAttributeValue("folder", awkward));
    EXPECT_TRUE(view.SetAttributeValue("zoom", 0.1));
    EXPECT_TRUE(view.SetAttributeValue("mode", 2));
    EXPECT_TRUE(view.SetAttributeValue("angle", -90.0));
    EXPECT_TRUE(root.AppendNode("Recent").SetText(awkward));
    ASSERT_TRUE(document.Save(path));
  }
  // The writing document is gone by now, so whatever is found here came from the file.
  XMLDocumentWrapper loaded;
  ASSERT_TRUE(loaded.Load(path));
  XMLNodeWrapper view = loaded.GetRootNode().GetNode("LastView");
  ASSERT_EQ(view.GetAttributesCount(), 4);
  // Numbers are stored in their shortest form: 0.1 stays 0.1 and -90.0 loses its decimals.
  const QStringList expected[] = {{"zoom", "0.1"}, {"folder", awkward}, {"mode", "2"}, {"angle", "-90"}};
  for (int i = 0; i < 4; ++i) {
    QString name, value;
    EXPECT_TRUE(view.GetAttributeName(i, name));
    EXPECT_TRUE(view.GetAttributeValue(i, value));
    EXPECT_EQ(QStringList({name, value}), expected[i]);
  }
  QString text;
  EXPECT_TRUE(loaded.GetRootNode().GetNode("Recent").GetText(text));
  EXPECT_EQ(text, awkward);
  EXPECT_EQ(Xml(loaded), Xml(XMLDocumentWrapper(loaded)));  // a copy shares the document
}

TEST(XMLWrapper, MissingAttributesGiveTheDefault) {
  XMLDocumentWrapper document;
  ASSERT_TRUE(document.LoadXML("<Preset preset_name=\"Warm\"><Parameters exposure=\"12\"/></Preset>"));
  XMLNodeWrapper parameters = document.GetRootNode().GetNode("Parameters");
  // The old content shows that a missing attribute overwrites the variable with the default. The
  // returned number tells the cases apart: 0 for the default, 1 for a value found.
  QString value = "stale";
  EXPECT_EQ(parameters.GetAttributeValue("contrast", value, "0"), 0);
  EXPECT_EQ(value, "0");
  EXPECT_EQ(parameters.GetAttributeValue("exposure", value, "0"), 1);
  EXPECT_EQ(value, "12");

  QVariant variant = 5;
  // This overload has no default: a missing attribute still returns true and leaves a null
  // variant. It returns false when the node cannot have attributes at all, as the attribute node
  // below shows.
  EXPECT_TRUE(parameters.GetAttributeValue("contrast", variant));
  EXPECT_TRUE(variant.isNull());
  EXPECT_TRUE(parameters.GetAttributeValue("exposure", variant));
  EXPECT_EQ(variant, QVariant("12"));
  XMLNodeWrapper attribute = parameters.GetNode("@exposure");
  EXPECT_EQ(attribute.GetNodeType(), NODE_ATTRIBUTE);
  EXPECT_FALSE(attribute.GetAttributeValue("exposure", variant));  // only elements have attributes
  EXPECT_FALSE(attribute.SetAttributeValue("x", 1));
}

TEST(XMLWrapper, EmptyWrappersAnswerFalseZeroOrEmpty) {
  XMLDocumentWrapper document;
  ASSERT_TRUE(document.LoadXML("<Preset/>"));
  // A selection without a match gives the empty wrapper on which the calls below are made.
  XMLNodeWrapper missing = document.GetRootNode().GetNode("NoSuchChild");
  ASSERT_TRUE(missing.IsEmpty());
  // Checked again further down to show that the failing getters do not touch their output.
  QString text = "kept";
  QVariant variant;
  EXPECT_EQ(missing.GetNodesCount(), 0);
  EXPECT_EQ(missing.GetAttributesCount(), 0);
  EXPECT_FALSE(missing.GetName(text));
  EXPECT_FALSE(missing.GetXML(text));
  EXPECT_FALSE(missing.GetText(text));
  EXPECT_FALSE(missing.SetText("x"));
  EXPECT_FALSE(missing.GetAttributeName(0, text));
  EXPECT_FALSE(missing.GetAttributeValue(0, variant));
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(missing.GetAttributeValue("a", text, "d"), 0);
  EXPECT_FALSE(missing.SetAttributeValue("a", 1));
  EXPECT_TRUE(missing.AppendNode("child").IsEmpty());
  EXPECT_TRUE(missing.GetNode(0).IsEmpty());
  EXPECT_TRUE(missing.GetParent().IsEmpty());
  EXPECT_TRUE(missing.GetNextSibling().IsEmpty());
  EXPECT_EQ(missing.FindNodes("*").GetCount(), 0);
  // These return nothing; the test only requires that they get through on an empty wrapper.
  missing.RemoveNodes("*");
  missing.RemoveAllAttributes();

  // A document wrapper around no document behaves like an empty node: its calls fail instead of
  // reaching through the null pointer.
  XMLDocumentWrapper none(nullptr);
  EXPECT_FALSE(none.LoadXML("<a/>"));
  EXPECT_FALSE(none.Save("/tmp/never.xml"));
  EXPECT_TRUE(none.AppendNode("a").IsEmpty());
  EXPECT_EQ(none.CreateProcessingInstruction("xml", "version=\"1.0\""), E_FAIL);
}

TEST(XMLWrapper, ADocumentHoldsOneRootOnly) {
  XMLDocumentWrapper document;
  ASSERT_FALSE(document.AppendNode("Settings").IsEmpty());
  const QString before = Xml(document);
  // A second root is refused, and the text compared below shows that the failed attempt changed
  // nothing.
  EXPECT_TRUE(document.AppendNode("Second").IsEmpty());
  EXPECT_TRUE(document.AppendNode("not a name").IsEmpty());
  EXPECT_EQ(Xml(document), before);
  EXPECT_EQ(Xml(document), "<Settings/>");
}

TEST(XMLWrapper, LoadingBadTextFailsAndANullTextClears) {
  XMLDocumentWrapper document;
  EXPECT_FALSE(document.LoadXML("this is not XML"));
  EXPECT_FALSE(document.LoadXML("<a><b></a>"));
  // An empty text is a parse error, in contrast to the null QString further down, which is a
  // request to clear.
  EXPECT_FALSE(document.LoadXML(""));
  EXPECT_TRUE(document.GetRootNode().IsEmpty());

  ASSERT_TRUE(document.LoadXML("<?xml version=\"1.0\"?><!--note--><Root a=\"1\"/>"));
  EXPECT_TRUE(document.LoadXML(QString()));
  EXPECT_TRUE(document.GetRootNode().IsEmpty());
  // The declaration and the comment stay, and with the root gone the document can take a new one.
  EXPECT_EQ(Xml(document), "<?xml version=\"1.0\"?><!--note-->");  // only the root went away
  EXPECT_FALSE(document.AppendNode("New").IsEmpty());
}

TEST(XMLWrapper, FilesThatAreMissingOrMalformedDoNotLoad) {
  QTemporaryDir folder;
  XMLDocumentWrapper document;
  EXPECT_FALSE(document.Load(folder.filePath("missing.xml")));
  // Ends in the middle of a tag. No part of the tree read so far may remain visible afterwards.
  ASSERT_TRUE(WriteFile(folder.filePath("cut.xml"), "<Preset name=\"a\"><Parameters exposure=\"1\""));
  EXPECT_FALSE(document.Load(folder.filePath("cut.xml")));
  EXPECT_TRUE(document.GetRootNode().IsEmpty());
  ASSERT_TRUE(WriteFile(folder.filePath("empty.xml"), ""));
  EXPECT_FALSE(document.Load(folder.filePath("empty.xml")));
}

TEST(XMLWrapper, DocumentsNestedTooDeepAreRefusedWithoutExhaustingTheStack) {
  // Builds the text by repetition rather than recursion, so the helper itself copes with any
  // depth. With closed false the end tags are missing.
  const auto nested = [](int depth, bool closed) {
    return QByteArray("<a>").repeated(depth) + (closed ? QByteArray("</a>").repeated(depth) : QByteArray());
  };
  const struct {
    const char* file;
    QByteArray content;
    bool loads;
  } cases[] = {
      {"deepest.xml", nested(256, true), true},
      {"one-deeper.xml", nested(257, true), false},
      // These overflowed the stack: freeing the unfinished tree, or writing and freeing the finished one.
      {"unclosed.xml", nested(200'000, false), false},
      {"closed.xml", nested(200'000, true), false},
  };
  QTemporaryDir folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(WriteFile(folder.filePath(c.file), c.content));
    XMLDocumentWrapper document;
    EXPECT_EQ(document.Load(folder.filePath(c.file)), c.loads);
    // Counting "<a" without the bracket also catches the innermost element if it is written as
    // <a/>, and end tags do not match. A refused document must show none.
    EXPECT_EQ(Xml(document).count(QStringLiteral("<a")), c.loads ? 256 : 0);
  }
}

TEST(XMLWrapper, ExternalEntitiesAreNeverFetched) {
  QTemporaryDir folder;
  ASSERT_TRUE(WriteFile(folder.filePath("secret.txt"), "SECRET"));
  // One entity points to a file with a marker text, the other is internal to the document.
  const QString text = QStringLiteral("<!DOCTYPE r [<!ENTITY e SYSTEM \"file://%1\"><!ENTITY inner \"in\">]>"
                                      "<r>[&e;][&inner;]</r>")
                           .arg(folder.filePath("secret.txt"));
  XMLDocumentWrapper document;
  // The result is not checked, as refusing the document and loading it without the file's content
  // are both acceptable. What matters is that the marker turns up nowhere.
  document.LoadXML(text);
  QString content;
  document.GetRootNode().GetText(content);
  EXPECT_FALSE(content.contains("SECRET"));
  EXPECT_FALSE(Xml(document).contains("SECRET"));
}

TEST(XMLWrapper, SaveWithoutAPathWritesBackToTheLoadedFileAsUtf8) {
  QTemporaryDir folder;
  const QString path = folder.filePath("latin1.xml");
  // \xE9 is é in ISO-8859-1. Saving must write it as the two bytes C3 A9 and change the
  // declaration to match, or the file could not be read back correctly.
  ASSERT_TRUE(WriteFile(path, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r t=\"caf\xE9\"/>"));
  XMLDocumentWrapper document;
  ASSERT_TRUE(document.Load(path));
  document.GetRootNode().SetAttributeValue("n", 1);
  // Without a path, Save goes to the file that was loaded.
  ASSERT_TRUE(document.Save());

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r t=\"caf\xC3\xA9\" n=\"1\"/>"));
  EXPECT_FALSE(XMLDocumentWrapper().Save());  // never loaded: nowhere to save
  // Missing folders are not created on saving.
  EXPECT_FALSE(document.Save(folder.filePath("no/such/folder/x.xml")));

  // A failed load neither empties the file nor becomes the place a later Save writes to.
  XMLDocumentWrapper failed;
  ASSERT_TRUE(WriteFile(folder.filePath("cut.xml"), "<r><unclosed>"));
  EXPECT_FALSE(failed.Load(folder.filePath("cut.xml")));
  // The failed load has left no path behind. Saving to an explicit path fails as well, and the
  // bytes read below show that the file was not touched.
  EXPECT_FALSE(failed.Save());
  EXPECT_FALSE(failed.Save(folder.filePath("cut.xml")));
  QFile cut(folder.filePath("cut.xml"));
  ASSERT_TRUE(cut.open(QIODevice::ReadOnly));
  EXPECT_EQ(cut.readAll(), "<r><unclosed>");
}

TEST(XMLWrapper, WrappersKeepWhatTheyHoldAlive) {
  // Declared outside the block, so both wrappers outlive the document wrapper they come from.
  XMLNodeWrapper copy;
  XMLNodeWrapper orphan;
  {
    XMLDocumentWrapper document;
    ASSERT_TRUE(document.LoadXML("<Presets><Preset name=\"a\"/><Preset name=\"b\"/></Presets>"));
    // Held by pointer so that the original can be destroyed while the document still exists,
    // leaving copy to keep the node alive.
    auto original = std::make_unique<XMLNodeWrapper>(document.GetRootNode().GetNode(1));
    copy = *original;
    original.reset();
    // Index 0 is Preset a. RemoveNode returns the detached node, and from then on orphan holds it
    // outside the tree.
    orphan = document.GetRootNode().RemoveNode(document.GetRootNode().GetNode(0));
    EXPECT_EQ(document.GetRootNode().GetNodesCount(), 1);
  }
  QString value;
  EXPECT_EQ(copy.GetAttributeValue("name", value, ""), 1);
  EXPECT_EQ(value, "b");
  // Parent and sibling relations still work, so the node must be keeping its whole tree alive and
  // not just itself.
  EXPECT_EQ(Xml(copy.GetParent()), "<Presets><Preset name=\"b\"/></Presets>");
  EXPECT_FALSE(copy.AppendNode("Child").IsEmpty());  // the owner document is still there
  EXPECT_EQ(Xml(orphan), "<Preset name=\"a\"/>");
  EXPECT_TRUE(orphan.GetParent().IsEmpty());
}

TEST(XMLWrapper, PatternsSelectTheSubsetTheProgramUses) {
  XMLDocumentWrapper document;
  // The root has four children: two a elements, a text and a comment. The first a holds b and c,
  // the second only c.
  ASSERT_TRUE(document.LoadXML("<r><a id=\"1\"><b/><c x=\"y\"/></a><a id=\"2\"><c/></a>text<!--n--></r>"));
  XMLNodeWrapper root = document.GetRootNode();
  EXPECT_EQ(Names(root.FindNodes("a")), (QStringList{"a", "a"}));
  // The star selects elements only; node() below also counts the text and the comment and gives 4.
  EXPECT_EQ(Names(root.FindNodes("*")), (QStringList{"a", "a"}));
  EXPECT_EQ(Names(root.FindNodes("a/*")), (QStringList{"b", "c", "c"}));
  EXPECT_EQ(root.FindNodes("//c").GetCount(), 2);
  // The match is the b in the first a, whose single attribute is id.
  EXPECT_EQ(document.GetRootNode().GetNode("//b").GetParent().GetAttributesCount(), 1);
  // A leading slash starts at the document, not at the node asked, so the path has to name r
  // itself.
  EXPECT_EQ(root.FindNodes("/r/a/c").GetCount(), 2);
  EXPECT_EQ(Names(root.FindNodes("a/c/..")), (QStringList{"a", "a"}));
  EXPECT_EQ(root.FindNodes("node()").GetCount(), 4);
  EXPECT_EQ(root.FindNodes("text()").GetCount(), 1);
  QString id;
  root.GetNode("a/@id").GetText(id);
  EXPECT_EQ(id, "1");
  EXPECT_TRUE(root.GetNode(".").IsSameNode(root));
  // Patterns outside the supported subset give an empty result as a whole, not a match for the
  // part that could be understood.
  for (const char* unsupported : {"a[1]", "a/", "", "count(a)", "a | b", "///a"})
    EXPECT_TRUE(root.GetNode(unsupported).IsEmpty()) << unsupported;

  XMLNodeListWrapper list = root.FindNodes("a");
  XMLNodeListWrapper shared = list;
  // There are two matches. The first Next takes one, the copy's Next takes the other, and the list
  // is then at its end until Start rewinds it.
  EXPECT_FALSE(list.Next().IsEmpty());
  EXPECT_FALSE(shared.Next().IsEmpty());  // copies share the walk
  EXPECT_TRUE(list.Next().IsEmpty());
  EXPECT_TRUE(list.Start());
  EXPECT_FALSE(list.Next().IsEmpty());
}

TEST(XMLWrapper, RemoveNodesRemovesEverySelectedNode) {
  XMLDocumentWrapper document;
  // Neighbouring p elements matter: removing nodes while stepping through a live list would skip
  // the one that moves up into the freed place.
  ASSERT_TRUE(document.LoadXML("<r><p/><p/><q/><p/><p/></r>"));
  document.GetRootNode().RemoveNodes("p");
  EXPECT_EQ(Xml(document), "<r><q/></r>");
}

TEST(XMLWrapper, EditingNodes) {
  XMLDocumentWrapper document;
  XMLNodeWrapper root = document.AppendNode("Watermark");
  // Shows the text form of each type: true becomes True, a million is written without an exponent,
  // and a null variant gives an empty attribute rather than none.
  root.SetAttributeValue("a", 1);
  root.SetAttributeValue("b", true);
  root.SetAttributeValue("c", 1000000.0);
  root.SetAttributeValue("d", QVariant());
  EXPECT_EQ(Xml(root), "<Watermark a=\"1\" b=\"True\" c=\"1000000\" d=\"\"/>");
  // Indexes start at 0, so this removes b.
  root.RemoveAttribute(1);
  EXPECT_EQ(Xml(root), "<Watermark a=\"1\" c=\"1000000\" d=\"\"/>");
  root.RemoveAllAttributes();
  EXPECT_EQ(root.GetAttributesCount(), 0);

  // The new node belongs to the document but is not part of its tree until a copy is appended
  // below.
  XMLNodeWrapper detached = document.CreateNode("Effect");
  detached.SetAttributeValue("kind", "text");
  detached.AppendNode("Font").SetText("Arial");
  XMLNodeWrapper copy = root.AppendNode(detached);
  detached.SetAttributeValue("kind", "changed");  // the appended node is a deep copy
  EXPECT_EQ(Xml(document), "<Watermark><Effect kind=\"text\"><Font>Arial</Font></Effect></Watermark>");
  // The copy is the root's first child. The returned wrapper stands for the node in the tree, not
  // for detached.
  EXPECT_TRUE(copy.GetPreviousSibling().IsEmpty());
  EXPECT_EQ(document.CreateProcessingInstruction("xml", "version=\"1.0\""), E_FAIL);  // only as the first node
  // Other instructions are accepted at this point and go after the root.
  EXPECT_EQ(document.CreateProcessingInstruction("style", "x"), S_OK);
  EXPECT_TRUE(Xml(document).endsWith("<?style x?>"));

  QString name;
  XMLDocumentWrapper namespaced;
  ASSERT_TRUE(namespaced.LoadXML("<x:meta xmlns:x=\"urn:x\" x:a=\"1\"/>"));
  namespaced.GetRootNode().GetName(name);
  // The name comes without its prefix, while the serialised text keeps the prefix and the
  // namespace declaration.
  EXPECT_EQ(name, "meta");
  EXPECT_EQ(Xml(namespaced), "<x:meta xmlns:x=\"urn:x\" x:a=\"1\"/>");
}

}  // namespace
