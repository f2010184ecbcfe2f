// The family engines' names as the main program's tables and rules use
// them, declared once in the program's namespace.
#pragma once

#include "families/entry_form.h"
#include "families/field_ref.h"
#include "families/form_run.h"
#include "families/list_run.h"
#include "families/name_registry.h"
#include "families/program_context.h"
#include "families/selection_list.h"

namespace dk::veld {

using families::NameKind;
using families::NameRegistry;
using families::ProgramContext;

// ---- Fields and keys named in the tables -----------------------------------------------
using families::CopyField;
using families::FieldHolds;
using families::FieldRef;
using families::QualifiedName;
using families::ResolveField;
using families::ResolveKey;

// ---- Selection lists --------------------------------------------------------------------
using families::ColumnKind;
using families::ListCall;
using families::ListColumn;
using families::ListCounts;
using families::ListFilter;
using families::HeaderPart;
using families::HeaderShows;
using families::HeaderValue;
using families::kListHeadingColour;
using families::kListTitleColour;
using families::ListHeader;
using families::ListHooks;
using families::ListKeyCall;
using families::ListMember;
using families::ListRange;
using families::ListRun;
using families::ListTarget;
using families::ListText;
using families::ListTitle;
using families::TitleColumn;
using families::ListValue;
using families::Numbering;
using families::RelatedRead;
using families::RunList;

// ---- Entry forms ------------------------------------------------------------------------
using families::CentredMessage;
using families::FieldCopy;
using families::FieldSkip;
using families::FormDisplay;
using families::FormField;
using families::FormHooks;
using families::FormKeyCall;
using families::FormLookup;
using families::FormMember;
using families::FormRun;
using families::FormText;
using families::kDuplicateEntry;
using families::kInsert;
using families::kLeft;
using families::kMaxOptionItems;
using families::kNoAttr;
using families::kNumLock;
using families::kPromptAdd;
using families::kPromptChange;
using families::kPromptDelete;
using families::kRequired;
using families::kUpper;
using families::RunForm;
using families::Write;

}  // namespace dk::veld
