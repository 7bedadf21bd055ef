/*
 * Registers file extensions with a format list, each paired with a description and the graphic
 * class that reads it. Several extensions map to one class, and formats with more than one
 * extension reuse one description string so that they read alike. The function only adds entries
 * to the list it is given.
 */
#include "imaging/formats/FormatPack.h"

#include "imaging/Bitmap.h"
#include "imaging/formats/autodesk/AutodeskGraphic.h"
#include "imaging/formats/cut/CUTGraphic.h"
#include "imaging/formats/gif/GIFGraphic.h"
#include "imaging/formats/pcd/PCDGraphic.h"
#include "imaging/formats/pcx/PCXGraphic.h"
#include "imaging/formats/ppm/PPMGraphic.h"
#include "imaging/formats/psd/PSDGraphic.h"
#include "imaging/formats/rla/RLAGraphic.h"
#include "imaging/formats/sgi/SGIGraphic.h"
#include "imaging/formats/targa/TargaGraphic.h"
#include "imaging/formats/tiff/TIFFGraphic.h"
#include "imaging/picture/FileFormats.h"

namespace quarnel {

void RegisterFormatPack(TFileFormatsList& list) {
    // Named once so that every extension of a format carries identical text.
    constexpr const char* truevision = "Truevision images";
    constexpr const char* sgi = "SGI true color images";
    constexpr const char* wavefront = "SGI Wavefront images";
    constexpr const char* photoshop = "Photoshop images";
    constexpr const char* autodesk = "Autodesk images";
    constexpr const char* windowsBitmap = "Windows bitmap";
    list.Add("win", truevision, TTargaGraphic::Class);
    list.Add("vst", truevision, TTargaGraphic::Class);
    list.Add("vda", truevision, TTargaGraphic::Class);
    list.Add("tiff", "TIFF images", TTIFFGraphic::Class);
    list.Add("tif", "TIFF images", TTIFFGraphic::Class);
    list.Add("tga", truevision, TTargaGraphic::Class);
    list.Add("sgi", sgi, TSGIGraphic::Class);
    // This extension is read by the same class as pcx and pcc.
    list.Add("scr", "Word 5.x screen capture images", TPCXGraphic::Class);
    list.Add("rpf", wavefront, TRLAGraphic::Class);
    // rle and dib share TBitmap and the Windows bitmap description.
    list.Add("rle", windowsBitmap, TBitmap::Class);
    list.Add("rla", wavefront, TRLAGraphic::Class);
    list.Add("rgba", sgi, TSGIGraphic::Class);
    list.Add("rgb", sgi, TSGIGraphic::Class);
    list.Add("psd", photoshop, TPSDGraphic::Class);
    list.Add("ppm", "Portable pixel map images", TPPMGraphic::Class);
    // The grayscale and black-and-white variants share TPPMGraphic with ppm.
    list.Add("pgm", "Portable grayscale images", TPPMGraphic::Class);
    list.Add("pbm", "Portable b&w images", TPPMGraphic::Class);
    list.Add("pic", autodesk, TAutodeskGraphic::Class);
    list.Add("pcx", "ZSoft PCX images", TPCXGraphic::Class);
    list.Add("pdd", photoshop, TPSDGraphic::Class);
    list.Add("pcd", "Kodak Photo-CD images", TPCDGraphic::Class);
    list.Add("pcc", "ZSoft PCC images", TPCXGraphic::Class);
    list.Add("icb", truevision, TTargaGraphic::Class);
    list.Add("gif", "CompuServe images", TGIFGraphic::Class);
    list.Add("dib", windowsBitmap, TBitmap::Class);
    list.Add("cut", "Dr. Halo images", TCUTGraphic::Class);
    list.Add("cel", autodesk, TAutodeskGraphic::Class);
    // bw goes to TSGIGraphic like sgi, rgb and rgba, but under a description of its own.
    list.Add("bw", "SGI black/white images", TSGIGraphic::Class);
}

} // namespace quarnel
