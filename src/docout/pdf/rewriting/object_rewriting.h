// Moving objects from one document into another.
#pragma once

#include "docout/pdf/pdf_output.h"

namespace yelm {

// The new number of each old object, or 0 for one that is left behind.
using Renumbering = Vector<int>;

// Adds `shift` to the number of every object in use.
Renumbering ShiftObjectNumbers(const PdfReader& reader, int shift);

// The text of a value with all its references renumbered, but where `changes` replace them. A reference to an object
// that is left behind becomes null.
String RenumberedObjectText(const PdfText& object, const Renumbering& numbers, Vector<PdfSplice> changes = {});
// Writes an object so, with its stream data as it is.
Status CopyRenumberedObject(PdfReader& reader, const PdfObject& object, const Renumbering& numbers,
                            Vector<PdfSplice> changes, PdfOutput& output);
// As that, but for what describes the old document as a whole: its structure tree is emptied, PDF/A metadata is made
// anew and other metadata is dropped.
Status CopyObjectUnderNewNumber(PdfReader& reader, const PdfObject& object, const Renumbering& numbers,
                                PdfOutput& output);

// Changes that put a page under another parent and move its key in the structure's parent tree.
Vector<PdfSplice> ReparentPage(const PdfText& page, const String& parent_reference, int struct_parents_shift);
// Changes that make a structure element a part of another.
Vector<PdfSplice> RewriteStructElement(const PdfText& element, const String& parent_reference);
// A page tree of the old kids and the added pages alone, dropping what the old tree held besides. kBadDocument
// without a /Count or a direct /Kids array.
Result<String> WritePageTreeWithKids(const PdfText& old_tree, std::span<const int> added_pages,
                                     bool blank_after_bracket = false);
// Changes that number the keys 0 of the arrays in a number tree consecutively.
Vector<PdfSplice> RenumberNumberTreeKeys(const PdfText& tree, int first_key);

// Marks the objects that a value refers to, and gives those that were not marked before.
Result<Vector<int>> MarkReferencedObjects(const PdfValue& value, Vector<bool>& marks);
// All objects that can be reached from the values, by number.
Result<Vector<bool>> MarkObjectsToCopy(PdfReader& reader, std::span<const PdfValue> roots);

// An object as readable text: Flate data is inflated, and data behind another filter only named.
Result<String> InflateObjectText(PdfReader& reader, const PdfObject& object);
// Undoes a leading "/FlateDecode" of filters joined by "+", and takes it off the list.
Status InflateStreamInPlace(String& filters, Bytes& data);

}  // namespace yelm
