package com.plomex.snugtail;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

/** Frames as pictures: read back from the surface, written as PNG, compared pixel by pixel. */
final class Frames {
    private Frames() {}

    /** RGBA rows bottom first (GL's order) as a picture top row first. */
    static BufferedImage fromGl(byte[] rgba, int width, int height) {
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < height; ++y) {
            int row = (height - 1 - y) * width * 4;
            for (int x = 0; x < width; ++x) {
                int i = row + x * 4;
                int argb = (rgba[i + 3] & 0xff) << 24 | (rgba[i] & 0xff) << 16 | (rgba[i + 1] & 0xff) << 8 | (rgba[i + 2] & 0xff);
                image.setRGB(x, y, argb);
            }
        }
        return image;
    }

    static BufferedImage read(File file) throws IOException {
        return ImageIO.read(file);
    }

    static void write(BufferedImage image, File file) throws IOException {
        ImageIO.write(image, "png", file);
    }

    /** How two pictures differ: pixels whose largest channel difference is above the tolerance, and the worst difference. */
    static final class Difference {
        int pixelsOff;
        int worst;
        boolean sizesDiffer;
        /** The box around the pixels off, in view pixels (top left origin). */
        int minX = Integer.MAX_VALUE, minY = Integer.MAX_VALUE, maxX = -1, maxY = -1;

        @Override
        public String toString() {
            if (sizesDiffer) {
                return "sizes differ";
            }
            String box = pixelsOff == 0 ? "" : ", within x " + minX + ".." + maxX + ", y " + minY + ".." + maxY;
            return pixelsOff + " pixel(s) off, worst by " + worst + box;
        }
    }

    /** Colours in the picture, counted up to `enough`: a blank or failed frame has one or two. */
    static int colours(BufferedImage image, int enough) {
        java.util.HashSet<Integer> seen = new java.util.HashSet<>();
        for (int y = 0; y < image.getHeight() && seen.size() < enough; y += 3) {
            for (int x = 0; x < image.getWidth() && seen.size() < enough; x += 3) {
                seen.add(image.getRGB(x, y));
            }
        }
        return seen.size();
    }

    static Difference compare(BufferedImage a, BufferedImage b, int tolerance) {
        Difference d = new Difference();
        if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) {
            d.sizesDiffer = true;
            return d;
        }
        for (int y = 0; y < a.getHeight(); ++y) {
            for (int x = 0; x < a.getWidth(); ++x) {
                int p = a.getRGB(x, y);
                int q = b.getRGB(x, y);
                int worst = 0;
                for (int shift = 0; shift <= 24; shift += 8) {
                    worst = Math.max(worst, Math.abs((p >> shift & 0xff) - (q >> shift & 0xff)));
                }
                d.worst = Math.max(d.worst, worst);
                if (worst > tolerance) {
                    ++d.pixelsOff;
                    d.minX = Math.min(d.minX, x);
                    d.maxX = Math.max(d.maxX, x);
                    d.minY = Math.min(d.minY, y);
                    d.maxY = Math.max(d.maxY, y);
                }
            }
        }
        return d;
    }
}
