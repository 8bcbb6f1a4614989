// What each of the 21 layouts must hold: code, check type, title, fields per
// line, the names in field order ("|" between them, blank fields empty),
// the format letters and the fields of a SUMMARY print.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace runstest {

struct LayoutCase {
  std::string_view code, check, title;
  std::int32_t mfl;
  std::string_view names, formats;
  std::vector<std::int32_t> summary;
};

inline const std::vector<LayoutCase>& LayoutCases() {
  static const std::vector<LayoutCase> cases = {
      {"API-AISC-WSD", "YIELD", "YIELD Check Results, API/AISC-WSD, 21th/9th", 8,
       "UsfNorm|UsfSher|UsfComb|fa|fby|fbz|fv|MaxCom|Hot-Norm|Hot-Sher|Hot-Comb|Fa|Fby|Fbz|Fv|FalCom",
       "FFFEEEEEAAAEEEEE", {1, 2, 3, 9, 10, 11}},
      {"API-AISC-WSD", "CONE", "CONE Check Results, API/AISC-WSD, 21th/9th", 8,
       "Usfact|Yield|Tensile|LcFac|fa|fbm|||Usfcon|Dia|t|tc|fb|fhm|||Usfcyl|alpha|||ftot|Fhc||",
       "FEEEEEEEFEEEEEEEFEEEEEEE", {1, 2, 3, 4, 9, 10, 11, 12, 17, 18}},
      {"API-AISC-WSD", "STABILITY", "STABILITY Results, API/AISC-WSD, 21th/9th", 8,
       "UsfTot|UsfAx|fa|fby|fbz|Fey|Ky|Ly||UsfMy|Fa|Fby|Fbz|Fez|Kz|Lz||UsfMz||Cmy|Cmz|Cb||Lb",
       "FFEEEEFEFFEEEEFEFFEFFFEE", {1, 2, 9, 10, 17, 18}},
      {"API-AISC-WSD", "MEMBER", "MEMBER check: API/AISC-WSD, 21th/9th", 8,
       "UFgove|UFAx/1/C|fa|fby|fbz|Fey/Fhe/M|Kly/Fxc|Sly/Sfx|UFnorm|UFMy/2|Fa/fh|Fby/Sly|Fbz/Slz|Fez/Fhc/A|Klz/Fxe|Slz/Sfb|UFshea|UFMz/3|Press|Cmy/fv/El|Cmz/Fv|Cb/Lh|MemLen|Lb/Sfh",
       "FFEEEEEEFFEEEEEEFFEEEEEE", {1, 2, 9, 10, 17, 18}},
      {"API-AISC-WSD", "PUNCH", "PUNCH Results, API/AISC-WSD, 21th/9th", 8,
       "Usfac1|P|Moipb|Moopb|Alpha|Qup|Qfp|Dbrace|Usfac2|Pa|Maipb|Maopb|Theta|Quipb|Qfipb|Dchord|Usfac3|Method|Tchord|Tbrace|Gap|Quopb|Qfopb|Beta",
       "FEEEFFFEFEEEFFFEFAEEEFFF", {1, 9, 17}},
      {"API-AISC-WSD", "HYDROSTATIC", "HYDROSTATIC Results, API/AISC-WSD, 21th/9th", 8,
       "UsfMax|Usfac1|Press|fa|fby|Fhe|Fxc|Sfx||Usfac2|Elev|fh|fbz|Fhc|Fxe|Sfb||Usfac3||||Lh||Sfh",
       "FFEEEEEFEFEEEEEFEFEEEEEF", {1, 2, 10, 18}},
      {"API-AISC-LRFD", "YIELD", "YIELD Results, API/AISC-LRFD, 1993/1999", 8,
       "UsfNorm|UsfSher|UsfComb|fa|fby|fbz|fv|MaxCom|Hot-Norm|Hot-Sher|Hot-Comb|Fa|Fby|Fbz|Fv|FalCom",
       "FFFEEEEEAAAEEEEE", {1, 2, 3, 9, 10, 11}},
      {"API-AISC-LRFD", "CONE", "CONE Check Results, API-LRFD, 1993", 8,
       "Usfact|Yield|Tensile|Dummy|fc|fbm|||Usfcon|Dia|t|tc|fb|fhm|||Usfcyl|alpha|||ftot|Fhc||",
       "FEEEEEEEFEEEEEEEFEEEEEEE", {1, 2, 3, 4, 9, 10, 11, 12, 17, 18}},
      {"API-AISC-LRFD", "STABILITY", "STABILITY Results, API/AISC-LRFD, 1993/1999", 8,
       "UsfTot|UsfAx|fa|fby|fbz|Fey|Ky|Ly||UsfMy|Fa|Fby|Fbz|Fez|Kz|Lz||UsfMz||Cmy|Cmz|Cb||Lb",
       "FFEEEEFEFFEEEEFEFFEFFFEE", {1, 2, 9, 10, 17, 18}},
      {"API-AISC-LRFD", "MEMBER", "MEMBER check: API/AISC-LRFD, 1993/1999", 8,
       "UFgove|UFAx/1/C|fa|fby|fbz|Fey/Fxe/M|Kly/Phi-t|Sly/Phi-c|UFnorm|UFMy/2|Fa/fh|Fby/Sly|Fbz/Slz|Fez/Fhc/N|Klz/Phi-h|Slz/Phi-b|UFshea|UFMz/3|Press|Cmy/fv/El|Cmz/Fv|Cb/Lh|MemLen|Lb/gam-d",
       "FFEEEEEEFFEEEEEEFFEEEEEE", {1, 2, 9, 10, 17, 18}},
      {"API-AISC-LRFD", "PUNCH", "PUNCH Results, API-LRFD, 1993", 8,
       "Usfac1|P|Moipb|Moopb|Alpha|Qup|Qfp|Dbrace|Usfac2|Pa|Maipb|Maopb|Theta|Quipb|Qfipb|Dchord||||Method|Gap|Quopb|Qfopb|Beta",
       "FEEEFFFEFEEEFFFEEEEAEFFF", {1, 9}},
      {"API-AISC-LRFD", "HYDROSTATIC", "HYDROSTATIC Results, API-LRFD, 1993", 8,
       "UsfMax|Usfac1|Press|fa|fby|Fxe|Phi-t|Phi-c||Usfac2|Elev|fh|fbz|Fhc|Phi-h|Phi-b||Usfac3|gamma-d|||Lh||",
       "FFEEEEFFEFEEEEFFEFFEEEEE", {1, 2, 7, 8, 10, 15, 16, 18, 19}},
      {"NORSOK", "MEMBER", "MEMBER check: NORSOK N-004, Rev.2, Oct. 2004", 8,
       "Usfac|fy|Gamma-m|Kly|Klz|fcle|fhe|spSd|UsfaN|Nsd|fc|fcl|Ney|Nez|Nrd|fh|UsfaM|MySd|MzSd|Cmy|Cmz|fm|Mrd|sqSd",
       "FEFEEEEEFEEEEEEEFEEFFEEE", {1, 2, 3, 9, 10, 11, 17, 18, 19}},
      {"NORSOK", "PUNCH", "PUNCH check: NORSOK N-004, Rev.2, Oct. 2004", 8,
       "Usfac|NSd|My,Sd|Mz,Sd|A**2|Qux|Qfx|L|UsfaN|NRd|My,Rd|Mz,Rd|Theta|Quipb|Qfipb|NRd/Ncan|UsfaM|Method|fy|Gamma-m|Gap|Quopb|Qfopb|Beta",
       "FEEEFFFEFEEEFFFFFAEFEFFF", {1, 9, 17}},
      {"NORSOK", "CONE", "CONE check: NORSOK N-004, Rev.2, Oct. 2004", 8,
       "Usfact|fy|Gamma-m|sequSd|sacSd|smcSd|fclc|shSd|Usfcon|Dj|tc|satSd|smlcSd|shcSd|fcj|shjSd|Usfcyl|alpha|t|smtSd|smltSd|stotSd|fh|",
       "FEFEEEEEFEEEEEEEFFEEEEEE", {1, 2, 9, 10, 17, 18}},
      {"NOR-EURO", "MEMBER", "MEMBER check: EC3/NS3472 ENV 1993-1-1/Ed 3", 8,
       "UsfTot|UsfAx|N|Ndy(Nkdy)|My*ky|Mdy|Ky|Ly||UsfMy|Fy|Ndz(Nkdy)|Mz*kz|Mdz|Kz|Lz||UsfMz|Gamma-m|vMises|Lbuck|C1|BCrv y,z|Class w,f",
       "FFEEEEFEFFEEEEFEFFFEEFAA", {1, 2, 9, 10, 17, 18}},
      {"NPD-NS3472", "YIELD", "YIELD Check Results, NPD/NS3472 Rev 3/Ed 2", 8,
       "Usfac|Seq|Yield|Gamma-m|Sxx|Smx|||Hotspot||||Syy|Smy|||||||Szz|Smz||",
       "FEEEEEEEIEEEEEEEEEEEEEEE", {1, 2, 3, 4, 9}},
      {"NPD-NS3472", "CONE", "CONE Check Results, NPD Rev 3/Ed 2", 8,
       "Usfact|Yield|Gamma-m|Gamma-mk|Sa|Sb1|||Usfcon|Dia|t|tc|Sb|Stheta|||Usfcyl|alpha|||Stot|Sthetab||",
       "FEEEEEEEFEEEEEEEFEEEEEEE", {1, 2, 3, 4, 9, 10, 11, 12, 17, 18}},
      {"NPD-NS3472", "STABILITY", "STABILITY Results, NPD/NS3472 Rev 3/Ed 2", 8,
       "UsfTot|UsfAx|fa|Dmy|Sigk|Pey|Ky|Ly||UsfMy|Fy|Dmz|Sigv|Pez|Kz|Lz||UsfMz|Fy-red.|sighoop|Lb|Cb|Bcurv-y|Bcurv-z",
       "FFEEEEFEFFEEEEFEFFEEEFAA", {1, 2, 9, 10, 17, 18}},
      {"NPD-NS3472", "PUNCH", "PUNCH Results, NPD/NS3472 Rev 3/Ed 2", 8,
       "Usfac|P|Moipb|Moopb|Alpha|Qup|Qfp|Dbrace||Pa|Maipb|Maopb|Theta|Quipb|Qfipb|Dchord||||Method|Gap|Quopb|Qfopb|Beta",
       "FEEEFFFEEEEEEFFEEEEAEFFF", {1}},
      {"STOCHASTIC", "FATIGUE", "STOCHASTIC       fatigue check results", 9,
       "Damage|Life|WeldSide|Hot|SCFrule|SCFax|SCFipb|SCFopb|SNcurve||Alpha|Symmet|DiaBra|ThiBra|Gap|ThiFac|QR|Cycles||Theta|Jtype|DiaCho|ThiCho|LenCho|FixCho|SCFaxC|SCFaxS",
       "EEAIAFFFAEFAEFEFFEEFAEFEFFF", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  return cases;
}

}  // namespace runstest
