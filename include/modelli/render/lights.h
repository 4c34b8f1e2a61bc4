// Lights, back-face culling and two-sided lighting.
#pragma once

#include <cstdint>

namespace render {

// Colours a light gets from SETGLLIGHT (red, green, blue, alpha); a client
// may change them first.
extern float AMBIENTLIGHT[4];
extern float DIFFUSELIGHT[4];
extern float SPECULARLIGHT[4];
// The position last given to a light (x, y, z, w).
extern float LIGHTPOSITION[4];

void SETGLLIGHT(uint32_t NLIGHT, float L0, float L1, float L2, float L3);
// Moves a light; with SIZE not 0 also draws a point of that size there.
void PUTGLPOINTLIGHT(uint32_t NLIGHT, float SIZE, float LX, float LY, float LZ, float LVAL);
void SETGLREFRACTIVE();
void TWOSIDEON();
void TWOSIDEOFF();

}  // namespace render
