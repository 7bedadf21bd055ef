// SPDX-License-Identifier: MIT
#include "pictures/formats/FormatPack.h"

#include "imaging/Bitmap.h"
#include "pictures/formats/autodesk/AutodeskGraphic.h"
#include "pictures/formats/cut/CUTGraphic.h"
#include "pictures/formats/gif/GIFGraphic.h"
#include "pictures/formats/pcd/PCDGraphic.h"
#include "pictures/formats/pcx/PCXGraphic.h"
#include "pictures/formats/ppm/PPMGraphic.h"
#include "pictures/formats/psd/PSDGraphic.h"
#include "pictures/formats/rla/RLAGraphic.h"
#include "pictures/formats/sgi/SGIGraphic.h"
#include "pictures/formats/targa/TargaGraphic.h"
#include "pictures/formats/tiff/TIFFGraphic.h"
#include "pictures/picture/FileFormats.h"

namespace quarnel {

void RegisterFormatPack(TFileFormatsList& list) {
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
    list.Add("scr", "Word 5.x screen capture images", TPCXGraphic::Class);
    list.Add("rpf", wavefront, TRLAGraphic::Class);
    list.Add("rle", windowsBitmap, TBitmap::Class);
    list.Add("rla", wavefront, TRLAGraphic::Class);
    list.Add("rgba", sgi, TSGIGraphic::Class);
    list.Add("rgb", sgi, TSGIGraphic::Class);
    list.Add("psd", photoshop, TPSDGraphic::Class);
    list.Add("ppm", "Portable pixel map images", TPPMGraphic::Class);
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
    list.Add("bw", "SGI black/white images", TSGIGraphic::Class);
}

} // namespace quarnel
