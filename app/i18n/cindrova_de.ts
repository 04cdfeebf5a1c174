<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CommandLine</name>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source> (see --help)</source>
        <translation> (siehe --help)</translation>
    </message>
    <message>
        <source>
Keys in the window and in full screen:
  Esc, F11                Switch between the window and full screen.
  Up, Down, volume keys   Volume up or down by %1.
  M, mute key             Mute, or sound on again.
  Left, Right             Burning rate down or up by %2.
  C                       The next flame colour.
  Ctrl+Q                  Quit, saving the settings.
</source>
        <translation>
Tasten im Fenster und im Vollbild:
  Esc, F11                    Zwischen Fenster und Vollbild wechseln.
  Auf, Ab, Lautstärketasten   Lautstärke um %1 lauter oder leiser.
  M, Stummtaste               Stumm schalten, oder den Ton wieder an.
  Links, Rechts               Brenntempo um %2 langsamer oder schneller.
  C                           Die nächste Flammenfarbe.
  Strg+Q                      Beenden und die Einstellungen speichern.
</translation>
    </message>
    <message>
        <source>Shows a burning fire, in a window of its own or inside another window.</source>
        <translation>Zeigt ein brennendes Feuer in einem eigenen oder einem anderen Fenster.</translation>
    </message>
    <message>
        <source>Print these options and exit.</source>
        <translation>Diese Optionen ausgeben und beenden.</translation>
    </message>
    <message>
        <source>Print the name and version and exit.</source>
        <translation>Namen und Version ausgeben und beenden.</translation>
    </message>
    <message>
        <source>Start in full screen.</source>
        <translation>Im Vollbild starten.</translation>
    </message>
    <message>
        <source>Draw the fire into the existing X window &lt;id&gt; (decimal or 0x hex), filling it; it wins over --root.</source>
        <translation>Das Feuer in das vorhandene X-Fenster &lt;id&gt; (dezimal oder 0x hex) zeichnen und es ausfüllen; hat Vorrang vor --root.</translation>
    </message>
    <message>
        <source>Draw the fire into the window named by XSCREENSAVER_WINDOW when it is set, else into the root window.</source>
        <translation>Das Feuer in das Fenster zeichnen, das XSCREENSAVER_WINDOW nennt, falls gesetzt, sonst in das Wurzelfenster.</translation>
    </message>
    <message>
        <source>Play the crackle in another window too; it is silent there unless this is given.</source>
        <translation>Das Knistern auch in einem anderen Fenster abspielen; dort ist es ohne diese Option still.</translation>
    </message>
    <message>
        <source>Flame colour: %1.</source>
        <translation>Flammenfarbe: %1.</translation>
    </message>
    <message>
        <source>%1, %2 to %3.</source>
        <translation>%1, %2 bis %3.</translation>
    </message>
    <message>
        <source>Draw at most &lt;n&gt; frames a second; 0 draws as fast as possible.</source>
        <translation>Höchstens &lt;n&gt; Bilder pro Sekunde zeichnen; 0 zeichnet so schnell wie möglich.</translation>
    </message>
    <message>
        <source>Draw with gl (OpenGL), cpu (the processor), or auto: the processor where OpenGL runs in software, OpenGL elsewhere (the default).</source>
        <translation>Mit gl (OpenGL), cpu (dem Prozessor) oder auto zeichnen: mit dem Prozessor, wo OpenGL in Software läuft, sonst mit OpenGL (die Voreinstellung).</translation>
    </message>
    <message>
        <source>Let the fire burn out after &lt;minutes&gt; (1 to 600) and end the program; in another program&apos;s window it stays dark.</source>
        <translation>Das Feuer nach &lt;minutes&gt; (1 bis 600) ausbrennen lassen und das Programm beenden; im Fenster eines anderen Programms bleibt es dunkel.</translation>
    </message>
    <message>
        <source>Let the screen blank and the screen saver start while the fire is shown in full screen.</source>
        <translation>Den Bildschirm abschalten und den Bildschirmschoner starten lassen, während das Feuer im Vollbild gezeigt wird.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no window id (decimal or 0x hex).</source>
        <translation>&apos;%1&apos; ist keine Fensterkennung (dezimal oder 0x hex).</translation>
    </message>
    <message>
        <source>XSCREENSAVER_WINDOW=&apos;%1&apos; is no window id.</source>
        <translation>XSCREENSAVER_WINDOW=&apos;%1&apos; ist keine Fensterkennung.</translation>
    </message>
    <message>
        <source>--fullscreen cannot go with --window-id or --root.</source>
        <translation>--fullscreen geht nicht zusammen mit --window-id oder --root.</translation>
    </message>
    <message>
        <source>a whole number from %1</source>
        <translation>eine ganze Zahl ab %1</translation>
    </message>
    <message>
        <source>a whole number from %1 to %2</source>
        <translation>eine ganze Zahl von %1 bis %2</translation>
    </message>
    <message>
        <source>--%1 takes %2, not &apos;%3&apos;.</source>
        <translation>--%1 erwartet %2, nicht &apos;%3&apos;.</translation>
    </message>
    <message>
        <source>--color takes %1, not &apos;%2&apos;.</source>
        <translation>--color erwartet %1, nicht &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>--renderer takes gl, cpu or auto, not &apos;%1&apos;.</source>
        <translation>--renderer erwartet gl, cpu oder auto, nicht &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>FireSettings</name>
    <message>
        <source>Width...</source>
        <translation>Breite...</translation>
    </message>
    <message>
        <source>Flame Width</source>
        <translation>Flammenbreite</translation>
    </message>
    <message>
        <source>Flame width</source>
        <translation>Flammenbreite</translation>
    </message>
    <message>
        <source>Decay...</source>
        <translation>Abklingen...</translation>
    </message>
    <message>
        <source>Flame Decay</source>
        <translation>Abklingen der Flamme</translation>
    </message>
    <message>
        <source>Flame decay</source>
        <translation>Abklingen der Flamme</translation>
    </message>
    <message>
        <source>Rate...</source>
        <translation>Tempo...</translation>
    </message>
    <message>
        <source>Burning Rate</source>
        <translation>Brenntempo</translation>
    </message>
    <message>
        <source>Burning rate</source>
        <translation>Brenntempo</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Volume...</source>
        <translation>Lautstärke...</translation>
    </message>
    <message>
        <source>Sound Volume</source>
        <translation>Lautstärke</translation>
    </message>
</context>
<context>
    <name>GLInfo</name>
    <message>
        <source>Vendor: %1</source>
        <translation>Hersteller: %1</translation>
    </message>
    <message>
        <source>Video: %1</source>
        <translation>Grafik: %1</translation>
    </message>
    <message>
        <source>OpenGL: %1</source>
        <translation>OpenGL: %1</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>Free software under the MIT licence: anyone may use, copy, change and pass it on, keeping its copyright and licence notice. It is provided as is, without warranty of any kind; the makers accept no liability for any damage arising from its use.</source>
        <translation>Freie Software unter der MIT-Lizenz: Jeder darf sie benutzen, kopieren, ändern und weitergeben, wenn Copyright- und Lizenzhinweis erhalten bleiben. Sie wird ohne jede Gewährleistung bereitgestellt; die Urheber haften für keine Schäden aus ihrer Nutzung.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
</context>
<context>
    <name>TFormSettings</name>
    <message>
        <source>Burn Out (%1 left)</source>
        <translation>Ausbrennen (noch %1)</translation>
    </message>
    <message>
        <source>Burn Out</source>
        <translation>Ausbrennen</translation>
    </message>
    <message>
        <source>drawn by the processor</source>
        <translation>vom Prozessor gezeichnet</translation>
    </message>
    <message>
        <source>%1 (not used: drawn by the processor)</source>
        <translation>%1 (nicht benutzt: vom Prozessor gezeichnet)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keiner</translation>
    </message>
    <message>
        <source>not used</source>
        <translation>nicht benutzt</translation>
    </message>
    <message>
        <source>Volume %1 (muted)</source>
        <translation>Lautstärke %1 (stumm)</translation>
    </message>
    <message>
        <source>Volume %1</source>
        <translation>Lautstärke %1</translation>
    </message>
    <message>
        <source>Burning rate %1</source>
        <translation>Brenntempo %1</translation>
    </message>
    <message>
        <source>Muted</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Full Screen Esc</source>
        <translation>Vollbild Esc</translation>
    </message>
    <message>
        <source>Keep Screen Awake</source>
        <translation>Bildschirm wach halten</translation>
    </message>
    <message>
        <source>Flame</source>
        <translation>Flamme</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>15 min</source>
        <translation>15 min</translation>
    </message>
    <message>
        <source>30 min</source>
        <translation>30 min</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 Stunden</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Web Site...</source>
        <translation>Webseite...</translation>
    </message>
    <message>
        <source>Contact Us...</source>
        <translation>Kontakt...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
    <message>
        <source>Burn out off</source>
        <translation>Ausbrennen aus</translation>
    </message>
    <message>
        <source>Burns out in %1</source>
        <translation>Brennt in %1 aus</translation>
    </message>
    <message>
        <source>Fire</source>
        <translation>Feuer</translation>
    </message>
    <message>
        <source>A burning fire. Double-click it, or press Esc or F11, to switch between the window and full screen.</source>
        <translation>Ein brennendes Feuer. Doppelklicken oder Esc oder F11 drücken, um zwischen Fenster und Vollbild zu wechseln.</translation>
    </message>
</context>
</TS>
