// Where the wheat stands on the three harvest fields, in design points (the stalk picture's
// centre), in stalk order. The screen lays its stalks out from these and the asset generator draws
// each field's stubble at their feet, so a cut stalk leaves its stump exactly where it stood.
// Plain data only: the generator includes it without the engine.
#pragma once

#include <array>

namespace harvest_layout {

struct Place {
    float x, y;
};

inline constexpr std::array<Place, 31> kField1 = {{
    {331, 550}, {430, 547}, {529, 552}, {629, 553}, {318, 503}, {416, 495}, {516, 489}, {615, 487},
    {653, 463}, {318, 440}, {416, 427}, {515, 418}, {614, 413}, {696, 405}, {289, 387}, {389, 368},
    {488, 365}, {587, 348}, {685, 341}, {751, 332}, {250, 335}, {344, 319}, {438, 298}, {540, 292},
    {639, 272}, {739, 271}, {821, 280}, {225, 269}, {321, 254}, {412, 283}, {537, 282},
}};
inline constexpr std::array<Place, 42> kField2 = {{
    {383, 563}, {481, 567}, {581, 570}, {670, 570}, {355, 530}, {450, 530}, {546, 515}, {642, 504},
    {719, 486}, {327, 492}, {427, 483}, {525, 464}, {617, 461}, {717, 456}, {277, 479}, {258, 439},
    {362, 440}, {459, 431}, {553, 419}, {651, 406}, {749, 412}, {826, 384}, {254, 392}, {356, 376},
    {455, 370}, {554, 355}, {652, 341}, {750, 332}, {821, 331}, {247, 342}, {338, 328}, {428, 310},
    {524, 293}, {610, 284}, {699, 264}, {793, 283}, {760, 255}, {293, 291}, {368, 252}, {462, 239},
    {560, 240}, {648, 233},
}};
inline constexpr std::array<Place, 35> kField3 = {{
    {413, 562}, {512, 553}, {603, 552}, {331, 555}, {677, 534}, {316, 531}, {408, 527}, {503, 510},
    {596, 496}, {678, 481}, {301, 501}, {398, 490}, {496, 486}, {602, 488}, {284, 480}, {456, 474},
    {552, 462}, {651, 447}, {279, 424}, {378, 419}, {476, 406}, {560, 394}, {659, 380}, {736, 382},
    {794, 330}, {693, 322}, {594, 323}, {498, 323}, {398, 327}, {311, 373}, {781, 270}, {683, 271},
    {585, 258}, {491, 279}, {727, 247},
}};

// The field picture and the stubble picture stand centred here.
inline constexpr Place kFieldCentre{542, 316};
inline constexpr Place kStubbleCentre{533, 346};

}  // namespace harvest_layout
