#pragma once
// The imaging kit's JPEG 2000 codec, over OpenJPEG: decoding of JP2 and JPX
// files and bare codestreams, and lossy (or, with the reversible wavelet,
// lossless) coding of 1 to 16 components into a codestream, a JP2 file or a
// JPX file.
//
// Samples cross the interface as 32-bit values, one per sample, unsigned
// from 0 to 2^bits - 1 (signed codestream samples are shifted up by
// 2^(bits - 1)). A decoded image comes at full size: components stored at a
// lower resolution are repeated up to it; a palette is applied unless the
// caller asks for the indices; sYCC is turned into sRGB. The colour
// components come first, in order, followed by any opacity channels.
//
// Every operation answers 0 or a negative result. An exception thrown by a
// callback passes out of the operation that called it, with every resource
// freed; none is ever thrown through OpenJPEG.

#include <cstdint>
#include <string>

namespace Corvanta {
namespace Platform {
namespace ImagingKit {

using JP2_Error = long;
using JP2_Callback_Param = std::intptr_t;
using JP2_Property_Value = std::intptr_t;
using JP2_Sample = std::int32_t;

constexpr JP2_Error cJP2_Error_OK = 0;
constexpr JP2_Error cJP2_Error_Invalid_Handle = -4;
constexpr JP2_Error cJP2_Error_Invalid_Pointer = -5;
constexpr JP2_Error cJP2_Error_Not_Enough_Memory = -6;
constexpr JP2_Error cJP2_Error_Invalid_Data = -8;     // coded data OpenJPEG cannot read
constexpr JP2_Error cJP2_Error_Invalid_Property = -9; // an unknown identifier or a value out of range
constexpr JP2_Error cJP2_Error_Wrong_State = -10;     // e.g. a decoding switch set after the header was read
constexpr JP2_Error cJP2_Error_Too_Large = -11;       // an image beyond the kit's memory bound
constexpr JP2_Error cJP2_Error_Callback = -12;        // a callback answered a failure
constexpr JP2_Error cJP2_Error_Coding = -13;          // OpenJPEG failed to code the image
constexpr JP2_Error cJP2_Error_Missing_Library = -14; // OpenJPEG cannot be loaded (see JP2_Library_Unavailable)

enum JP2_Property_Tag : long {
    // Image properties (compression: set; decompression: read, per component).
    cJP2_Prop_Width = 1,
    cJP2_Prop_Height = 2,
    cJP2_Prop_Components = 3, // decompression only
    cJP2_Prop_Bits_Per_Sample = 4,
    cJP2_Prop_Signed_Samples = 5, // decompression only: of the codestream, before the shift
    cJP2_Prop_File_Format = 9,    // 0 codestream, 1 JP2, 2 JPX
    cJP2_Prop_Colorspace = 20,    // a JP2_Colorspace
    // Decompression switches, set before the first property is read.
    cJP2_Prop_Ignore_Palette = 30, // non-zero: deliver palette indices, not colours
    // Compression callbacks and settings.
    cJP2_Prop_Input_Function = 40,
    cJP2_Prop_Input_Parameter = 41,
    cJP2_Prop_Write_Function = 42,
    cJP2_Prop_Write_Parameter = 43,
    cJP2_Prop_Quality = 64,         // 1 to 100
    cJP2_Prop_Rate_Allocation = 66, // 0 or 1: accepted; the coder allocates by quality either way
    cJP2_Prop_Wavelet = 71,         // 0 irreversible 9-7, 1 reversible 5-3
    // Decompression callbacks and settings.
    cJP2_Prop_Output_Function = 50,
    cJP2_Prop_Output_Parameter = 51,
    cJP2_Prop_Decoder_Switch_16 = 16, // accepted, no effect
    cJP2_Prop_Decoder_Switch_21 = 21, // accepted, no effect
    cJP2_Prop_Input_Cache = 25,       // accepted, no effect: the coded data is held whole
    // CIE Lab parameters of a Lab image (decompression): the ranges and
    // offsets of L*, a* and b*, as the codestream's colour box gives them
    // or their defaults for the bit depth.
    cJP2_Prop_Lab_Range_L = 80,
    cJP2_Prop_Lab_Offset_L = 81,
    cJP2_Prop_Lab_Range_A = 82,
    cJP2_Prop_Lab_Offset_A = 83,
    cJP2_Prop_Lab_Range_B = 84,
    cJP2_Prop_Lab_Offset_B = 85,
};

// Colour spaces; a palette image whose indices are delivered adds 1.
enum JP2_Colorspace : long {
    cJP2_Colorspace_Unknown = 0,
    cJP2_Colorspace_Gray = 10,
    cJP2_Colorspace_RGBa = 20,
    cJP2_Colorspace_sYCC = 30, // delivered as sRGB
    cJP2_Colorspace_ICC = 40,  // described by an embedded profile
    cJP2_Colorspace_CMYK = 50,
    cJP2_Colorspace_CIE_LABa = 60,
};

enum JP2_Channel_Type : unsigned long {
    cJP2_Channel_Type_Color = 0,
    cJP2_Channel_Type_Opacity = 1,
    cJP2_Channel_Type_Opacity_Premultiplied = 2,
};

struct JP2_Channel_Def {
    unsigned long channel;     // index of the delivered component
    unsigned long type;        // JP2_Channel_Type
    unsigned long association; // colour channel number from 1, or 0 for the whole image
};

struct JP2_Palette_Params {
    unsigned long entries; // 0: no palette
    unsigned long columns;
};

// Allocation: null (or an exception) when there is no memory.
using JP2_Callback_Malloc = void* (*)(long size, JP2_Callback_Param param);
using JP2_Callback_Free = JP2_Error (*)(void* block, JP2_Callback_Param param);
// Compression input: `count` samples of `component` in `row` from `column`.
using JP2_Callback_Input = JP2_Error (*)(JP2_Sample* samples, short component, unsigned long row, unsigned long column,
                                         unsigned long count, JP2_Callback_Param param);
// Decompression output, addressed the same way.
using JP2_Callback_Output = JP2_Error (*)(const JP2_Sample* samples, short component, unsigned long row,
                                          unsigned long column, unsigned long count, JP2_Callback_Param param);
// Coded output: `count` bytes at `offset`.
using JP2_Callback_Write = JP2_Error (*)(const unsigned char* bytes, unsigned long offset, unsigned long count,
                                         JP2_Callback_Param param);
// Coded input: up to `count` bytes from `offset`; answers the bytes copied,
// 0 at the end of the data.
using JP2_Callback_Read = unsigned long (*)(unsigned char* buffer, unsigned long offset, unsigned long count,
                                            JP2_Callback_Param param);

struct JP2_Compress_Context;
struct JP2_Decompress_Context;
using JP2_Comp_Handle = JP2_Compress_Context*;
using JP2_Decomp_Handle = JP2_Decompress_Context*;

// Compression: Start, SetProp (width, height, bits per sample, colour space,
// callbacks, settings; tile and component -1), Image, End.
JP2_Error JP2_Compress_Start(JP2_Comp_Handle* handle, JP2_Callback_Malloc malloc, JP2_Callback_Param mallocParam,
                             JP2_Callback_Free free, JP2_Callback_Param freeParam, short components);
JP2_Error JP2_Compress_SetProp(JP2_Comp_Handle handle, long property, JP2_Property_Value value, long tile,
                               short component);
JP2_Error JP2_Compress_Image(JP2_Comp_Handle handle);
// Frees the compression; the handle becomes null.
JP2_Error JP2_Compress_End(JP2_Comp_Handle* handle);

// Decompression: Start (reads the coded data through `read`), SetProp,
// GetProp, GetChannelDefs, GetPalette, Image, End.
JP2_Error JP2_Decompress_Start(JP2_Decomp_Handle* handle, JP2_Callback_Malloc malloc, JP2_Callback_Param mallocParam,
                               JP2_Callback_Free free, JP2_Callback_Param freeParam, JP2_Callback_Read read,
                               JP2_Callback_Param readParam);
JP2_Error JP2_Decompress_SetProp(JP2_Decomp_Handle handle, long property, JP2_Property_Value value);
// Tile 0; `component` names the component for the per-component properties.
JP2_Error JP2_Decompress_GetProp(JP2_Decomp_Handle handle, long property, unsigned long* value, long tile,
                                 short component);
// The delivered components' roles; `defs` points into the handle.
JP2_Error JP2_Decompress_GetChannelDefs(JP2_Decomp_Handle handle, const JP2_Channel_Def** defs, unsigned long* count);
JP2_Error JP2_Decompress_GetPalette(JP2_Decomp_Handle handle, JP2_Palette_Params* palette);
JP2_Error JP2_Decompress_Image(JP2_Decomp_Handle handle);
// Frees the decompression; the handle becomes null.
JP2_Error JP2_Decompress_End(JP2_Decomp_Handle* handle);

// OpenJPEG is loaded when an image is first coded or decoded (the header is
// read): "" when it can be, else the loader's reason, which stays for the
// process. Those steps answer cJP2_Error_Missing_Library without it.
std::string JP2_Library_Unavailable();

} // namespace ImagingKit
} // namespace Platform
} // namespace Corvanta
