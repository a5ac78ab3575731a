package app.playroom;

import java.util.HashMap;
import java.util.Map;

/**
 * Stands in for the host activity in the JVM tests: the same class name, the
 * same five static host methods and the same natives, but the host methods
 * only count their calls. Loading the class loads the game library, as the
 * real activity does, from the path in the system property playroom.library.
 */
public final class PlayroomActivity {
    static {
        System.load(System.getProperty("playroom.library"));
    }

    private static final Map<String, Integer> calls = new HashMap<>();
    private static String lastThread = "";

    private PlayroomActivity() {}

    private static synchronized void record(String method) {
        calls.merge(method, 1, Integer::sum);
        lastThread = Thread.currentThread().getName();
    }

    /** How often the host method was called since the last reset. */
    public static synchronized int calls(String method) {
        return calls.getOrDefault(method, 0);
    }

    /** Calls of all host methods together since the last reset. */
    public static synchronized int totalCalls() {
        int n = 0;
        for (int c : calls.values()) n += c;
        return n;
    }

    /** The name of the thread that made the latest host call. */
    public static synchronized String lastThread() {
        return lastThread;
    }

    public static synchronized void reset() {
        calls.clear();
        lastThread = "";
    }

    // The host services.
    public static void moreApps() { record("moreApps"); }
    public static void showFullAd() { record("showFullAd"); }
    public static void ShowShareDailog() { record("ShowShareDailog"); }
    public static void SaveImageToAlbum() { record("SaveImageToAlbum"); }
    public static void FinishApp() { record("FinishApp"); }

    // The natives of the real activity.
    public static native void BannerAdLoaded(String value);
    static native void nativeSetDirectories(String assetDir, String writableDir);
    static native int[] nativeGLContextAttrs();
    static native void nativeSurfaceChanged(int width, int height);
    static native void nativeDrawFrame(float seconds);
    static native void nativeTouch(int phase, int finger, float x, float y);
    static native void nativeOnPause();
    static native void nativeOnResume();
    static native void nativeOnBackPressed();

    /** The banner callback entered from Java code, as an advertisement library would. */
    public static void bannerLoaded(String value) {
        BannerAdLoaded(value);
    }
}
