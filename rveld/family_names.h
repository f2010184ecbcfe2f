// The family engines' names as the reports program's tables and rules use
// them, declared once in the program's namespace.
#pragma once

#include "families/code_lookup.h"
#include "families/entry_form.h"
#include "families/field_ref.h"
#include "families/form_run.h"
#include "families/list_run.h"
#include "families/member_layouts.h"
#include "families/name_registry.h"
#include "families/note.h"
#include "families/program_context.h"
#include "families/selection_list.h"

namespace dk::rveld {

using families::NameKind;
using families::NameRegistry;
using families::ProgramContext;
using families::ShowNote;
using families::NoteLayouts;

// ---- Fields and keys named in the tables -----------------------------------------------
using families::FieldRef;
using families::QualifiedName;
using families::ResolveField;
using families::ResolveKey;

// ---- Code lookups -----------------------------------------------------------------------
using families::LookUpCode;
using families::LookupResult;

// ---- Selection lists --------------------------------------------------------------------
using families::ColumnKind;
using families::ListColumn;
using families::ListMember;
using families::ListTarget;
using families::ListText;
using families::ListWindow;
using families::RunList;

// ---- Entry forms ------------------------------------------------------------------------
using families::CentredMessage;
using families::FieldCopy;
using families::FormDisplay;
using families::FormField;
using families::FormHooks;
using families::FormLookup;
using families::FormMember;
using families::FormPause;
using families::FormRun;
using families::FormText;
using families::FormWindow;
using families::kLeft;
using families::kRequired;
using families::kUpper;
using families::RunForm;

// ---- The layouts of the members ---------------------------------------------------------
using families::MemberLayouts;

}  // namespace dk::rveld
