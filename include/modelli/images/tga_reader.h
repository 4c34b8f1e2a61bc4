// Truevision TGA files of 24 or 32 bits, uncompressed (type 2) or
// run-length encoded (type 10), decoded to red-green-blue(-alpha) bytes. Every
// failure is shown in a message box and reported as false.
#pragma once

#include <cstdint>
#include <cstdio>

namespace images {

struct TTGAHEADER {
  uint8_t HEADER[12];  // the file's first 12 bytes
};

struct TTGA {
  uint8_t HEADER[6];       // width, height (little-endian), bits per pixel, descriptor
  uint32_t BYTESPERPIXEL;  // 3 or 4
  uint32_t IMAGESIZE;      // decoded bytes
  uint32_t TYP;
  uint32_t HEIGH;
  uint32_t WIDTH;
  uint32_t BPP;
};

struct TGATEXTURE {
  uint8_t* IMAGEDATA;  // the decoded pixels, bottom row first; the caller frees them (std::free)
  uint32_t BPP;
  uint32_t WIDTH;
  uint32_t HEIGHT;
  uint32_t TEXID;
  uint32_t TYP;  // GL_RGB or GL_RGBA
};

extern TTGAHEADER TGAHEADER;  // the header last read
extern TTGA TGA;              // the image last read
extern FILE* FTGA;            // the file being read; closed between calls
extern const uint8_t UTGACOMPARE[12];
extern const uint8_t CTGACOMPARE[12];

bool LOADTGA(TGATEXTURE& TEXTURE, const char* FILENAME);
bool LOADUNCOMPRESSEDTGA(TGATEXTURE& TEXTURE, const char* FILENAME);
bool LOADCOMPRESSEDTGA(TGATEXTURE& TEXTURE, const char* FILENAME);

}  // namespace images
