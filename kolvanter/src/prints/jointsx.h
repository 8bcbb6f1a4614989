// Internal to the prints library: the steps that the joint data prints
// (punch-check data, parametric SCFs) share.
#pragma once

namespace kolvanter::prints::joints {

// The joint iterator opened on the dialog field "JntNam"; false when it
// selects nothing (the iterator has said why) and no iterator is open.
bool OpenJoints();

// The opening of a joint table whose record is defined and activated: its
// nomenclature, two blank lines and a page break at once.  True when the
// user stopped.
bool OpenJointTable(int table, int& s);

}  // namespace kolvanter::prints::joints
