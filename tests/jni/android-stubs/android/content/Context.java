package android.content;

import android.content.res.AssetManager;
import java.io.File;

// The parts of a context the host uses: its private folder and its packaged assets.
public class Context {
    public static File testFilesDir = new File(System.getProperty("java.io.tmpdir"));
    private final AssetManager assets = new AssetManager();

    public File getFilesDir() { return testFilesDir; }
    public AssetManager getAssets() { return assets; }
}
