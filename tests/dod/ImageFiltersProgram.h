#pragma once
// A PostScript program of one page: colour, grey and one-bit images through
// DCT, Flate, LZW, run-length and CCITT encoding, each written by
// Ghostscript's pdfwrite as an image XObject.

namespace CorvantaTest {

inline const char kImageFiltersProgram[] = R"(%!PS
<< /PageSize [300 300] >> setpagedevice
/rgbdata 768 string def 0 1 767 { rgbdata exch dup 7 mul 13 add 255 and put } for
/rgb { gsave translate 40 40 scale 16 16 8 [16 0 0 16 0 0] rgbdata false 3 colorimage grestore } def
/graydata 256 string def 0 1 255 { graydata exch dup put } for
/gray { gsave translate 40 40 scale 16 16 8 [16 0 0 16 0 0] graydata image grestore } def
/monodata 32 string def 0 1 31 { monodata exch dup 2 mod 0 eq { 16#F0 } { 16#3C } ifelse put } for
/mono { gsave translate 40 40 scale 16 16 1 [16 0 0 16 0 0] monodata image grestore } def
<< /AutoFilterColorImages false /ColorImageFilter /DCTEncode /AutoFilterGrayImages false
   /GrayImageFilter /DCTEncode /MonoImageFilter /CCITTFaxEncode
   /DownsampleColorImages false /DownsampleGrayImages false /DownsampleMonoImages false >> setdistillerparams
10 10 rgb 60 10 gray 110 10 mono
<< /ColorImageFilter /FlateEncode /GrayImageFilter /FlateEncode /MonoImageFilter /RunLengthEncode >>
  setdistillerparams
10 60 rgb 60 60 gray 110 60 mono
<< /ColorImageFilter /LZWEncode /GrayImageFilter /LZWEncode /MonoImageFilter /FlateEncode >> setdistillerparams
10 110 rgb 60 110 gray 110 110 mono
showpage
)";

} // namespace CorvantaTest
