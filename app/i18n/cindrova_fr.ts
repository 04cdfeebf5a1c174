<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CommandLine</name>
    <message>
        <source> or </source>
        <translation> ou </translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source> (see --help)</source>
        <translation> (voir --help)</translation>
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
Touches dans la fenêtre et en plein écran :
  Échap, F11                     Basculer entre la fenêtre et le plein écran.
  Haut, Bas, touches de volume   Monter ou baisser le volume de %1.
  M, touche muet                 Couper le son, ou le rétablir.
  Gauche, Droite                 Ralentir ou accélérer la combustion de %2.
  C                              La couleur de flamme suivante.
  Ctrl+Q                         Quitter en enregistrant les réglages.
</translation>
    </message>
    <message>
        <source>Shows a burning fire, in a window of its own or inside another window.</source>
        <translation>Affiche un feu qui brûle, dans sa propre fenêtre ou dans une autre fenêtre.</translation>
    </message>
    <message>
        <source>Print these options and exit.</source>
        <translation>Afficher ces options et quitter.</translation>
    </message>
    <message>
        <source>Print the name and version and exit.</source>
        <translation>Afficher le nom et la version et quitter.</translation>
    </message>
    <message>
        <source>Start in full screen.</source>
        <translation>Démarrer en plein écran.</translation>
    </message>
    <message>
        <source>Draw the fire into the existing X window &lt;id&gt; (decimal or 0x hex), filling it; it wins over --root.</source>
        <translation>Dessiner le feu dans la fenêtre X existante &lt;id&gt; (décimal ou hexadécimal 0x) en la remplissant ; prime sur --root.</translation>
    </message>
    <message>
        <source>Draw the fire into the window named by XSCREENSAVER_WINDOW when it is set, else into the root window.</source>
        <translation>Dessiner le feu dans la fenêtre désignée par XSCREENSAVER_WINDOW si elle est définie, sinon dans la fenêtre racine.</translation>
    </message>
    <message>
        <source>Play the crackle in another window too; it is silent there unless this is given.</source>
        <translation>Jouer aussi le crépitement dans une autre fenêtre ; il y est muet sans cette option.</translation>
    </message>
    <message>
        <source>Flame colour: %1.</source>
        <translation>Couleur de la flamme : %1.</translation>
    </message>
    <message>
        <source>%1, %2 to %3.</source>
        <translation>%1, de %2 à %3.</translation>
    </message>
    <message>
        <source>Draw at most &lt;n&gt; frames a second; 0 draws as fast as possible.</source>
        <translation>Dessiner au plus &lt;n&gt; images par seconde ; 0 dessine aussi vite que possible.</translation>
    </message>
    <message>
        <source>Draw with gl (OpenGL), cpu (the processor), or auto: the processor where OpenGL runs in software, OpenGL elsewhere (the default).</source>
        <translation>Dessiner avec gl (OpenGL), cpu (le processeur) ou auto : le processeur là où OpenGL tourne en logiciel, OpenGL ailleurs (par défaut).</translation>
    </message>
    <message>
        <source>Let the fire burn out after &lt;minutes&gt; (1 to 600) and end the program; in another program&apos;s window it stays dark.</source>
        <translation>Laisser le feu s&apos;éteindre après &lt;minutes&gt; (1 à 600) et quitter le programme ; dans la fenêtre d&apos;un autre programme, il reste sombre.</translation>
    </message>
    <message>
        <source>Let the screen blank and the screen saver start while the fire is shown in full screen.</source>
        <translation>Laisser l&apos;écran s&apos;éteindre et l&apos;économiseur d&apos;écran démarrer pendant que le feu est affiché en plein écran.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Argument inattendu &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no window id (decimal or 0x hex).</source>
        <translation>&apos;%1&apos; n&apos;est pas un identifiant de fenêtre (décimal ou hexadécimal 0x).</translation>
    </message>
    <message>
        <source>XSCREENSAVER_WINDOW=&apos;%1&apos; is no window id.</source>
        <translation>XSCREENSAVER_WINDOW=&apos;%1&apos; n&apos;est pas un identifiant de fenêtre.</translation>
    </message>
    <message>
        <source>--fullscreen cannot go with --window-id or --root.</source>
        <translation>--fullscreen ne peut pas aller avec --window-id ou --root.</translation>
    </message>
    <message>
        <source>a whole number from %1</source>
        <translation>un nombre entier à partir de %1</translation>
    </message>
    <message>
        <source>a whole number from %1 to %2</source>
        <translation>un nombre entier de %1 à %2</translation>
    </message>
    <message>
        <source>--%1 takes %2, not &apos;%3&apos;.</source>
        <translation>--%1 attend %2, pas &apos;%3&apos;.</translation>
    </message>
    <message>
        <source>--color takes %1, not &apos;%2&apos;.</source>
        <translation>--color attend %1, pas &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>--renderer takes gl, cpu or auto, not &apos;%1&apos;.</source>
        <translation>--renderer attend gl, cpu ou auto, pas &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>FireSettings</name>
    <message>
        <source>Width...</source>
        <translation>Largeur...</translation>
    </message>
    <message>
        <source>Flame Width</source>
        <translation>Largeur de la flamme</translation>
    </message>
    <message>
        <source>Flame width</source>
        <translation>Largeur de la flamme</translation>
    </message>
    <message>
        <source>Decay...</source>
        <translation>Déclin...</translation>
    </message>
    <message>
        <source>Flame Decay</source>
        <translation>Déclin de la flamme</translation>
    </message>
    <message>
        <source>Flame decay</source>
        <translation>Déclin de la flamme</translation>
    </message>
    <message>
        <source>Rate...</source>
        <translation>Vitesse...</translation>
    </message>
    <message>
        <source>Burning Rate</source>
        <translation>Vitesse de combustion</translation>
    </message>
    <message>
        <source>Burning rate</source>
        <translation>Vitesse de combustion</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Muet</translation>
    </message>
    <message>
        <source>Volume...</source>
        <translation>Volume...</translation>
    </message>
    <message>
        <source>Sound Volume</source>
        <translation>Volume sonore</translation>
    </message>
</context>
<context>
    <name>GLInfo</name>
    <message>
        <source>Vendor: %1</source>
        <translation>Fournisseur : %1</translation>
    </message>
    <message>
        <source>Video: %1</source>
        <translation>Vidéo : %1</translation>
    </message>
    <message>
        <source>OpenGL: %1</source>
        <translation>OpenGL : %1</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>Free software under the MIT licence: anyone may use, copy, change and pass it on, keeping its copyright and licence notice. It is provided as is, without warranty of any kind; the makers accept no liability for any damage arising from its use.</source>
        <translation>Logiciel libre sous licence MIT : chacun peut l&apos;utiliser, le copier, le modifier et le transmettre en gardant sa mention de copyright et de licence. Il est fourni tel quel, sans aucune garantie ; ses auteurs déclinent toute responsabilité pour les dommages liés à son usage.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>À propos de %1</translation>
    </message>
</context>
<context>
    <name>TFormSettings</name>
    <message>
        <source>Burn Out (%1 left)</source>
        <translation>Extinction (encore %1)</translation>
    </message>
    <message>
        <source>Burn Out</source>
        <translation>Extinction</translation>
    </message>
    <message>
        <source>drawn by the processor</source>
        <translation>dessiné par le processeur</translation>
    </message>
    <message>
        <source>%1 (not used: drawn by the processor)</source>
        <translation>%1 (non utilisé : dessiné par le processeur)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucun</translation>
    </message>
    <message>
        <source>not used</source>
        <translation>non utilisé</translation>
    </message>
    <message>
        <source>Volume %1 (muted)</source>
        <translation>Volume %1 (muet)</translation>
    </message>
    <message>
        <source>Volume %1</source>
        <translation>Volume %1</translation>
    </message>
    <message>
        <source>Burning rate %1</source>
        <translation>Vitesse de combustion %1</translation>
    </message>
    <message>
        <source>Muted</source>
        <translation>Muet</translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Son activé</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Full Screen Esc</source>
        <translation>Plein écran Échap</translation>
    </message>
    <message>
        <source>Keep Screen Awake</source>
        <translation>Garder l&apos;écran allumé</translation>
    </message>
    <message>
        <source>Flame</source>
        <translation>Flamme</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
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
        <translation>1 heure</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 heures</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Son</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Web Site...</source>
        <translation>Site web...</translation>
    </message>
    <message>
        <source>Contact Us...</source>
        <translation>Nous contacter...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>À propos...</translation>
    </message>
    <message>
        <source>Burn out off</source>
        <translation>Extinction désactivée</translation>
    </message>
    <message>
        <source>Burns out in %1</source>
        <translation>S&apos;éteint dans %1</translation>
    </message>
    <message>
        <source>Fire</source>
        <translation>Feu</translation>
    </message>
    <message>
        <source>A burning fire. Double-click it, or press Esc or F11, to switch between the window and full screen.</source>
        <translation>Un feu qui brûle. Double-cliquez dessus, ou appuyez sur Échap ou F11, pour passer de la fenêtre au plein écran et inversement.</translation>
    </message>
</context>
</TS>
