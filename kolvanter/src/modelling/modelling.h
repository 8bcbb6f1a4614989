// The modelling commands that keep the section and material tables and
// assign sections and materials to members.
//
// Every callback takes the action text and returns its status: 0 done, 1
// refused (a level-1 notice, the dialog stays for a new try).  Each first
// checks that a superelement is current.  An update ("...+Upd") reads the
// record and keeps what the following accept ("...+Acc") works on: the
// section or material, its directory and record, and for sections the
// geometry, properties and hot spots in the callback's own work vector.
// Names are compared and stored right-justified in 8 characters; deleted
// sections and materials keep their records with the visibility field 1.
#pragma once

#include <string_view>

namespace kolvanter::modelling {

// Sections: the name list "Section", the name checks of the Create and
// Change dialogs, deletion, the geometry and properties dialogs and the
// hot-spot dialog.
void KCCSEC(std::string_view action, int& status);
// The Assign Section to Member dialog.
void KCASEC(std::string_view action, int& status);
// Materials: the name list "Material", the name checks, deletion, creation
// and change of the isotropic properties, and the names that the
// "Properties" buttons of the can, stub and member dialogs hand over.
void KCCMAT(std::string_view action, int& status);
// The Assign Material to Member dialog.
void KCAMAT(std::string_view action, int& status);

// The member commands: stiffness at the node positions of members, local
// axes, check and fatigue positions, creation, change and deletion of
// members; and the load factors of the wave heights of a deterministic
// wave direction.
void KCMSTF(std::string_view action, int& status);
void KCMLOC(std::string_view action, int& status);
void KCMPOS(std::string_view action, int& status);
void KCCMEM(std::string_view action, int& status);
void KCAWLF(std::string_view action, int& status);

// The joint commands: the braces of a joint picked as the current member
// selection, and the chord and brace statuses at a joint.
void KCSELB(std::string_view action, int& status);
void KCACHO(std::string_view action, int& status);
// The joint types and the gap data of brace ends.
void KCJTYP(std::string_view action, int& status);
void KCBGAP(std::string_view action, int& status);
// The cans of chords and the stubs of braces at joints, the stability data
// of members, and the joint made by merging the joints along a chord.
void KCACAN(std::string_view action, int& status);
void KCASTB(std::string_view action, int& status);
void KCASTA(std::string_view action, int& status);
void KCCJNT(std::string_view action, int& status);
// The ring stiffeners inside the chord at brace ends, and the chord
// length of the parametric factors at brace ends.
void KCAJRS(std::string_view action, int& status);
void KCACLE(std::string_view action, int& status);

// The fatigue data of brace ends: SCF distributions, SN curves and
// fatigue safety factors.
void KCASCF(std::string_view action, int& status);
void KCASNC(std::string_view action, int& status);
void KCAFSF(std::string_view action, int& status);
// The same for the check positions of whole members.
void KCMSNC(std::string_view action, int& status);
void KCMFSF(std::string_view action, int& status);
void KCMSCF(std::string_view action, int& status);
// The fatigue part damage of brace ends and of the check positions of
// whole members.
void KCAFPD(std::string_view action, int& status);
void KCMFPD(std::string_view action, int& status);

// The state the callbacks keep between calls, back to its start (tests and
// a newly opened database).
void ModellingResetForTest();

}  // namespace kolvanter::modelling
